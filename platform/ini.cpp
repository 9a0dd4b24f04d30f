#include "platform/ini.h"

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>

#include "platform/file_io.h"

namespace km {

namespace {

constexpr std::size_t kMaxIniBytes = std::size_t(64) << 20;

// One conversion descriptor per direction and thread, opened on first use: opening one costs
// far more than converting a line.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != iconv_t(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string run(const std::string& in, std::string_view replacement) {
        // Without the converter (a system lacking the module) the text passes through as it is,
        // which still round-trips within this program instead of losing every character.
        if (cd_ == iconv_t(-1))
            return in;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(in.size() * 2 + 16, '\0');
        char* inp = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        std::size_t used = 0;
        while (inLeft > 0) {
            char* outp = out.data() + used;
            std::size_t outLeft = out.size() - used;
            const std::size_t r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
            const int err = errno;
            used = std::size_t(outp - out.data());
            if (r != std::size_t(-1))
                break;
            if (err == E2BIG || out.size() - used < replacement.size()) {
                out.resize(out.size() * 2);
                continue;
            }
            // Invalid or incomplete input: mark it and go on with the next byte.
            out.replace(used, replacement.size(), replacement);
            used += replacement.size();
            ++inp;
            --inLeft;
        }
        out.resize(used);
        return out;
    }

  private:
    iconv_t cd_;
};

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

// "[name]": '[' to the last ']', the name trimmed. A line without a closing ']' is no header.
std::optional<std::string_view> headerName(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.rfind(']');
    if (close == std::string_view::npos || close == 0)
        return std::nullopt;
    return trim(t.substr(1, close - 1));
}

struct KeyLine {
    std::string_view name;
    std::optional<std::string_view> value; // none for a line without '='
};

// Blank lines, ';' comments and headers are not key lines.
std::optional<KeyLine> keyLine(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || headerName(t))
        return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return KeyLine{t, std::nullopt};
    return KeyLine{trim(t.substr(0, eq)), trim(t.substr(eq + 1))};
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
        return v.substr(1, v.size() - 2);
    return v;
}

// A line break inside a name or value would split the line in the file.
std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

// Reading trims a value and removes one pair of quotes around it; a value that would lose
// something that way is written inside quotes so it reads back as given.
std::string protectValue(const std::string& v) {
    if (v.empty())
        return v;
    const bool edges = isBlank(v.front()) || isBlank(v.back());
    const bool quoted = unquote(v).size() != v.size();
    return edges || quoted ? '"' + v + '"' : v;
}

} // namespace

std::string utf8ToGb18030(const std::string& utf8) {
    if (isAscii(utf8))
        return utf8;
    thread_local Converter conv("GB18030", "UTF-8");
    return conv.run(utf8, "?");
}

std::string gb18030ToUtf8(const std::string& bytes) {
    if (isAscii(bytes))
        return bytes;
    thread_local Converter conv("UTF-8", "GB18030");
    return conv.run(bytes, "\xEF\xBF\xBD"); // U+FFFD
}

IniDocument::Line IniDocument::makeLine(std::string text) {
    Line line;
    line.raw = utf8ToGb18030(text);
    line.text = std::move(text);
    return line;
}

IniDocument IniDocument::fromBytes(const std::string& bytes) {
    IniDocument doc;
    // CR and LF never occur inside a GB18030 character, so the bytes split safely before decoding.
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        const bool last = end == std::string::npos;
        if (last)
            end = bytes.size();
        Line line;
        line.raw = bytes.substr(start, end - start);
        line.text = gb18030ToUtf8(line.raw);
        doc.lines_.push_back(std::move(line));
        if (last)
            break;
        start =
            end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
    return doc;
}

Result<IniDocument> IniDocument::load(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return IniDocument{};
    Result<std::string> bytes = readWholeFile(path, kMaxIniBytes);
    if (!bytes)
        return Error{bytes.error()};
    return fromBytes(*bytes);
}

std::string IniDocument::get(const std::string& section, const std::string& key,
                             const std::string& defaultValue) const {
    const std::string_view wantSection = trim(section), wantKey = trim(key);
    bool inSection = false;
    for (const Line& line : lines_) {
        if (const auto header = headerName(line.text)) {
            if (inSection)
                break; // only the first section of that name counts
            inSection = equalNoCase(*header, wantSection);
            continue;
        }
        if (!inSection)
            continue;
        const auto kv = keyLine(line.text);
        if (kv && equalNoCase(kv->name, wantKey))
            return kv->value ? std::string(unquote(*kv->value)) : defaultValue;
    }
    return defaultValue;
}

bool IniDocument::hasSection(const std::string& section) const {
    const std::string_view want = trim(section);
    for (const Line& line : lines_) {
        const auto header = headerName(line.text);
        if (header && equalNoCase(*header, want))
            return true;
    }
    return false;
}

void IniDocument::set(const std::string& section, const std::string& key,
                      const std::string& value) {
    const std::string sectionName = oneLine(section);
    const std::string keyName = oneLine(key);
    const std::string written = protectValue(oneLine(value));
    const std::string_view wantSection = trim(sectionName), wantKey = trim(keyName);

    std::size_t header = lines_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = headerName(lines_[i].text);
        if (name && equalNoCase(*name, wantSection)) {
            header = i;
            break;
        }
    }
    if (header == lines_.size()) {
        lines_.push_back(makeLine("[" + std::string(wantSection) + "]"));
        lines_.push_back(makeLine(std::string(wantKey) + "=" + written));
        return;
    }

    std::size_t lastFilled = header; // the new key goes after the section's last non-blank line
    for (std::size_t i = header + 1; i < lines_.size(); ++i) {
        const std::string& text = lines_[i].text;
        if (headerName(text))
            break;
        if (const auto kv = keyLine(text); kv && equalNoCase(kv->name, wantKey)) {
            // Keep the spelling the file already uses for the key.
            lines_[i] = makeLine(std::string(kv->name) + "=" + written);
            return;
        }
        if (!trim(text).empty())
            lastFilled = i;
    }
    lines_.insert(lines_.begin() + std::ptrdiff_t(lastFilled + 1),
                  makeLine(std::string(wantKey) + "=" + written));
}

std::string IniDocument::toBytes() const {
    std::string out;
    for (const Line& line : lines_) {
        out += line.raw;
        out += "\r\n";
    }
    return out;
}

Status IniDocument::save(const std::string& path) const {
    return writeFileReplacing(path, toBytes());
}

std::string iniRead(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& defaultValue) {
    Result<IniDocument> doc = IniDocument::load(path);
    return doc ? doc->get(section, key, defaultValue) : defaultValue;
}

Status iniWrite(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) {
    Result<IniDocument> doc = IniDocument::load(path);
    if (!doc)
        return Status::failure(doc.error());
    doc->set(section, key, value);
    return doc->save(path);
}

} // namespace km
