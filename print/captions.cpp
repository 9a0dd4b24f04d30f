/*
 * Stores a title and a body caption as two RTF files, the body's path being the title's with "2"
 * appended. Saving writes both through one replacing call; loading reads the title first, then the
 * body, and returns the first error met.
 */
#include "print/captions.h"

#include "platform/file_io.h"

namespace km {

namespace {

constexpr std::size_t kMaxCaptionBytes = 16u << 20;

Result<RtfText> loadOne(const std::string& path) {
    // Files over 16 MiB are refused; the read error is passed on unchanged.
    Result<std::string> bytes = readWholeFile(path, kMaxCaptionBytes);
    if (!bytes)
        return Error{bytes.error()};
    Result<RtfText> t = readRtf(*bytes);
    // A parse error gets the file's path appended.
    if (!t)
        return Error{t.error() + "：" + path};
    return t;
}

} // namespace

std::string bodyCaptionPath(const std::string& titlePath) {
    return titlePath + "2";
}

Status saveCaptions(const std::string& titlePath, const Captions& c) {
    return writeFilesReplacing(
        {{bodyCaptionPath(titlePath), writeRtf(c.body)}, {titlePath, writeRtf(c.title)}});
}

Result<Captions> loadCaptions(const std::string& titlePath) {
    Result<RtfText> title = loadOne(titlePath);
    if (!title)
        return Error{title.error()};
    Result<RtfText> body = loadOne(bodyCaptionPath(titlePath));
    if (!body)
        return Error{body.error()};
    return Captions{std::move(*title), std::move(*body)};
}

} // namespace km
