#include "store/portrait_store.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/file_io.h"
#include "platform/ini.h"
#include "store/record.h"

namespace km {

namespace {

const char* const kInitialSection = "hx";

struct Decorations {
    Raster rgb;
    Raster alpha;
};

// Reads one decoration picture; anything but a readable canvas-sized picture is reported, and
// the caller falls back to the empty layer so a load always leaves a usable portrait.
std::optional<Raster> readDecoration(const std::string& path, std::string& warning) {
    if (!fileExists(path)) {
        warning += "找不到装饰图片：" + path + "\n";
        return std::nullopt;
    }
    Result<Raster> r = readBmp(path, BmpLimits{kCanvasWidth, kCanvasHeight});
    if (!r) {
        warning += "装饰图片无法读取：" + path + "（" + r.error() + "）\n";
        return std::nullopt;
    }
    if (r->width() != kCanvasWidth || r->height() != kCanvasHeight) {
        warning += "装饰图片尺寸不是 380 x 480：" + path + "\n";
        return std::nullopt;
    }
    return std::move(r.value());
}

// Both pictures or none: a colour picture without its opacity picture (or the reverse) would
// show marks that were never stamped together.
std::optional<Decorations> readDecorations(const std::string& rgbPath, const std::string& alphaPath,
                                           std::string& warning) {
    std::optional<Raster> rgb = readDecoration(rgbPath, warning);
    std::optional<Raster> alpha = readDecoration(alphaPath, warning);
    if (!rgb || !alpha)
        return std::nullopt;
    return Decorations{std::move(*rgb), std::move(*alpha)};
}

void applyDecorations(Canvas& c, std::optional<Decorations>& d) {
    if (!d) {
        emptyDecorations(c);
        return;
    }
    c.PicRGB.assign(d->rgb);
    c.PicA.assign(d->alpha);
}

struct PictureFile {
    std::string path;
    const Raster* picture;
};

// The pictures and then the INI text are saved as one group: all written and flushed, then
// committed and renamed, the text that refers to the pictures last. A crash after the commit is
// finished by the next load (loadPortraitText) or start-up; one before it, or any failure,
// leaves every old file.
Status savePortraitFiles(const IniDocument& doc, const std::string& iniPath,
                         const std::vector<PictureFile>& pictures) {
    std::vector<FileWrite> group;
    for (const PictureFile& f : pictures) {
        // A rename onto a folder would fail only after other files were replaced.
        if (folderExists(f.path))
            return Status::failure("无法保存图片 " + f.path + "：同名文件夹已存在");
        Result<std::string> bytes = encodeBmp24(*f.picture);
        if (!bytes)
            return Status::failure("无法保存图片 " + f.path + "：" + bytes.error());
        group.push_back({f.path, std::move(*bytes)});
    }
    if (folderExists(iniPath))
        return Status::failure("无法保存 " + iniPath + "：同名文件夹已存在");
    group.push_back({iniPath, doc.toBytes()});
    if (Status s = writeFilesReplacing(group); !s)
        return Status::failure("无法保存 " + iniPath + "：" + s.message);
    return Status::success();
}

// A save of this file and its pictures that a crash interrupted after its commit is finished
// first, so the text and the pictures read belong together.
Result<IniDocument> loadPortraitText(const std::string& path) {
    if (Status s = finishInterruptedSave(path); !s)
        return Error{s.message};
    return IniDocument::load(path, kMaxPortraitFileBytes);
}

std::string stripNewline(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

Status writeQuickSlot(const AppFolder& app, const std::string& section, const Portrait& p,
                      const Canvas& c) {
    const std::string store = app.portraitStore();
    ensureFolder(app.folder("ziyuan"));
    Result<IniDocument> doc = loadPortraitText(store);
    if (!doc)
        return Status::failure("无法读取画像库 " + store + "：" + doc.error());
    if (Status st = writeRecord(*doc, section, p.slots, FileValues::NameOnly, &p.woman); !st)
        return st;

    return savePortraitFiles(*doc, store,
                             {{app.file("ziyuan", section + ".mmp"), &c.PicRGB.persistent},
                              {app.file("ziyuan", section + "p.mmp"), &c.PicA.persistent}});
}

bool quickSlotHoldsPortrait(const AppFolder& app, const std::string& section) {
    if (!fileExists(app.portraitStore()))
        return false;
    Result<IniDocument> doc = IniDocument::load(app.portraitStore());
    return !doc || doc->hasSection(section);
}

Status readQuickSlot(const AppFolder& app, const std::string& section, Portrait& p, Canvas& c,
                     std::string& warning) {
    const std::string store = app.portraitStore();
    Result<IniDocument> doc = loadPortraitText(store);
    if (!doc)
        return Status::failure("无法读取画像库 " + store + "：" + doc.error());
    if (!doc->hasSection(section))
        return Status::failure("快速存储位 " + section + " 中没有保存的画像");

    const bool woman = doc->get(section, "woman") == "True";
    std::string notes;
    Slots slots = readRecord(*doc, section, FileValues::NameOnly, app, woman, &notes);
    std::optional<Decorations> d = readDecorations(app.file("ziyuan", section + ".mmp"),
                                                   app.file("ziyuan", section + "p.mmp"), notes);

    // Everything is read; only now does the portrait change.
    p.woman = woman;
    const int beard = categoryInfo(Category::Beard).keepIndex;
    if (woman) {
        p.keep[beard] = true;
    } else {
        p.filters.huziFilter1.clear();
        p.keep[beard] = false;
    }
    p.slots = std::move(slots);
    applyDecorations(c, d);
    warning = stripNewline(std::move(notes));
    return Status::success();
}

Status readQuickSlot(const AppFolder& app, const std::string& section, Portrait& p, Canvas& c) {
    std::string warning;
    return readQuickSlot(app, section, p, c, warning);
}

Status loadInitialTemplate(const AppFolder& app, Portrait& p, Canvas& c) {
    const std::string store = app.portraitStore();
    Result<IniDocument> doc = loadPortraitText(store);
    if (!doc)
        return Status::failure("无法读取画像库 " + store + "：" + doc.error());
    if (!doc->hasSection(kInitialSection))
        return Status::failure("画像库 " + store + " 中没有初始模版");
    // The initial template is a man's face whatever the sex flag says.
    p.slots = readRecord(*doc, kInitialSection, FileValues::NameOnly, app, false);
    c.Picbeijing.assign(backgroundGradient());
    emptyDecorations(c);
    return Status::success();
}

Status readTemplateFile(const AppFolder& app, const std::string& path, Portrait& p, Canvas& c,
                        std::string& warning) {
    // A first save of this template, interrupted after its commit, brings the file into being.
    finishInterruptedSave(path);
    if (!fileExists(path))
        return Status::failure("找不到模版文件：" + path);
    Result<IniDocument> doc = loadPortraitText(path);
    if (!doc)
        return Status::failure("无法读取模版文件 " + path + "：" + doc.error());
    if (!doc->hasSection(kInitialSection))
        return Status::failure("不是模版文件：" + path);

    Slots slots = readRecord(*doc, kInitialSection, FileValues::FullPath, app);
    std::string notes;
    std::optional<Decorations> d = readDecorations(path + "b", path + "p", notes);

    p.slots = std::move(slots);
    applyDecorations(c, d);
    warning = stripNewline(std::move(notes));
    return Status::success();
}

Status readTemplateFile(const AppFolder& app, const std::string& path, Portrait& p, Canvas& c) {
    std::string warning;
    return readTemplateFile(app, path, p, c, warning);
}

Status writeTemplateFile(const std::string& path, const Portrait& p, const Canvas& c) {
    Result<IniDocument> doc = loadPortraitText(path);
    if (!doc)
        return Status::failure("无法读取模版文件 " + path + "：" + doc.error());
    // Saving over a template replaces its values key by key.
    if (Status st = writeRecord(*doc, kInitialSection, p.slots, FileValues::FullPath, &p.woman);
        !st)
        return st;
    return savePortraitFiles(*doc, path,
                             {{path + "t", &c.Pichuaban.persistent},
                              {path + "b", &c.PicRGB.persistent},
                              {path + "p", &c.PicA.persistent}});
}

void loadDecorationPictures(const std::string& rgbPath, const std::string& alphaPath, Canvas& c,
                            std::string& warning) {
    std::string notes;
    std::optional<Decorations> d = readDecorations(rgbPath, alphaPath, notes);
    applyDecorations(c, d);
    warning = stripNewline(std::move(notes));
}

} // namespace km
