/*
 * Runs the studio's file steps in the order each command needs: open, recompose, snapshot; clear,
 * load the initial template; store section, then thumbnail. Each returns the first failing Status
 * and skips the later steps, except newPortrait, which still clears the off-screen composite when
 * the template fails.
 */
#include "store/portrait_files.h"

#include <cctype>

#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/png.h"
#include "store/portrait_store.h"

namespace km {

namespace {

bool endsWithNoCase(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) !=
            std::tolower(static_cast<unsigned char>(tail[i])))
            return false;
    return true;
}

} // namespace

std::string withExtension(const std::string& name, const std::string& extension) {
    // An empty name stays empty, and "a.MB" with ".mb" keeps its own case with no second
    // extension.
    if (name.empty() || endsWithNoCase(name, extension))
        return name;
    return name + extension;
}

Status saveTemplate(const Studio& s, const std::string& path) {
    return writeTemplateFile(path, s.portrait(), s.canvas());
}

Status openTemplateFile(Studio& s, const std::string& path) {
    if (Status opened = s.openTemplate(path); !opened)
        return opened;
    s.recompose();
    return s.huifu_baochun();
}

Status saveCanvasPicture(const Studio& s, const std::string& path) {
    const Raster& shown = s.canvas().Pichuaban.persistent;
    // Case-insensitive, so "x.PNG" is written as PNG; any other name, e.g. "x.jpg", gets a 24-bit
    // BMP whatever its extension.
    return endsWithNoCase(path, ".png") ? writePng(path, shown) : writeBmp24(path, shown);
}

Status newPortrait(Studio& s) {
    Canvas& c = s.canvas();
    const Raster cleared(kCanvasWidth, kCanvasHeight, makePixel(255, 255, 255));
    c.Pichuaban.assign(cleared);
    // The mirror too: a later tool or sketch toggle must not bring the old face back.
    c.Pichuaban1.assign(cleared);
    const Status loaded = s.CHUSHI_MOBAN();
    // Assigned after CHUSHI_MOBAN so the composite is white even when that load failed.
    c.offscreen = cleared;
    return loaded;
}

Status saveQuickSlot(Studio& s, int index) {
    const std::string section = "hx" + std::to_string(index);
    if (Status stored = s.linshi_bchx(section); !stored)
        return stored;
    const std::string thumb = s.app().file("hx", section + ".bmp");
    ensureFolder(s.app().folder("hx"));
    if (Status saved = writeBmp24(thumb, s.canvas().Pichuaban.persistent); !saved)
        return Status::failure("快速存取缩略图未能保存：" + saved.message);
    return Status::success();
}

} // namespace km
