#include "store/portrait_store.h"

#include <cstdio>
#include <optional>
#include <string>

#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/ini.h"
#include "store/record.h"

namespace km {

namespace {

const char *const kInitialSection = "hx";

struct Decorations {
    Raster rgb;
    Raster alpha;
};

// Reads one decoration picture; anything but a readable canvas-sized picture is reported, and
// the caller falls back to the empty layer so a load always leaves a usable portrait.
std::optional<Raster> readDecoration(const std::string &path, std::string &warning) {
    if (!fileExists(path)) {
        warning += "找不到装饰图片：" + path + "\n";
        return std::nullopt;
    }
    Result<Raster> r = readBmp(path);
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
std::optional<Decorations> readDecorations(const std::string &rgbPath, const std::string &alphaPath,
                                           std::string &warning) {
    std::optional<Raster> rgb = readDecoration(rgbPath, warning);
    std::optional<Raster> alpha = readDecoration(alphaPath, warning);
    if (!rgb || !alpha)
        return std::nullopt;
    return Decorations{std::move(*rgb), std::move(*alpha)};
}

void applyDecorations(Canvas &c, std::optional<Decorations> &d) {
    if (!d) {
        emptyDecorations(c);
        return;
    }
    c.PicRGB.assign(d->rgb);
    c.PicA.assign(d->alpha);
}

std::string stripNewline(std::string text) {
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

} // namespace

Status writeQuickSlot(const AppFolder &app, const std::string &section, const Portrait &p,
                      const Canvas &c) {
    const std::string store = app.portraitStore();
    ensureFolder(app.folder("ziyuan"));
    Result<IniDocument> doc = IniDocument::load(store);
    if (!doc)
        return Status::failure("无法读取画像库 " + store + "：" + doc.error());
    writeRecord(*doc, section, p.slots, FileValues::NameOnly, &p.woman);

    // The pictures are staged under temporary names first, so that any failure leaves the
    // slot's old keys and pictures together.
    const std::string rgbPath = app.file("ziyuan", section + ".mmp");
    const std::string alphaPath = app.file("ziyuan", section + "p.mmp");
    const std::string rgbStage = rgbPath + ".new";
    const std::string alphaStage = alphaPath + ".new";
    auto dropStages = [&] {
        std::remove(rgbStage.c_str());
        std::remove(alphaStage.c_str());
    };
    if (Status s = writeBmp24(rgbStage, c.PicRGB.persistent); !s) {
        dropStages();
        return Status::failure("无法保存装饰图片 " + rgbPath + "：" + s.message);
    }
    if (Status s = writeBmp24(alphaStage, c.PicA.persistent); !s) {
        dropStages();
        return Status::failure("无法保存装饰图片 " + alphaPath + "：" + s.message);
    }
    if (Status s = doc->save(store); !s) {
        dropStages();
        return Status::failure("无法保存画像库 " + store + "：" + s.message);
    }
    if (std::rename(rgbStage.c_str(), rgbPath.c_str()) != 0 ||
        std::rename(alphaStage.c_str(), alphaPath.c_str()) != 0) {
        dropStages();
        return Status::failure("无法保存装饰图片 " + rgbPath);
    }
    return Status::success();
}

Status readQuickSlot(const AppFolder &app, const std::string &section, Portrait &p, Canvas &c,
                     std::string &warning) {
    const std::string store = app.portraitStore();
    Result<IniDocument> doc = IniDocument::load(store);
    if (!doc)
        return Status::failure("无法读取画像库 " + store + "：" + doc.error());
    if (!doc->hasSection(section))
        return Status::failure("快速存储位 " + section + " 中没有保存的画像");

    const bool woman = doc->get(section, "woman") == "True";
    Slots slots = readRecord(*doc, section, FileValues::NameOnly, app, woman);
    std::string notes;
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

Status readQuickSlot(const AppFolder &app, const std::string &section, Portrait &p, Canvas &c) {
    std::string warning;
    return readQuickSlot(app, section, p, c, warning);
}

Status loadInitialTemplate(const AppFolder &app, Portrait &p, Canvas &c) {
    const std::string store = app.portraitStore();
    Result<IniDocument> doc = IniDocument::load(store);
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

Status readTemplateFile(const AppFolder &app, const std::string &path, Portrait &p, Canvas &c,
                        std::string &warning) {
    if (!fileExists(path))
        return Status::failure("找不到模版文件：" + path);
    Result<IniDocument> doc = IniDocument::load(path);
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

Status readTemplateFile(const AppFolder &app, const std::string &path, Portrait &p, Canvas &c) {
    std::string warning;
    return readTemplateFile(app, path, p, c, warning);
}

} // namespace km
