/*
 * Builds the parts of the application folder that are made from the feature images: the portrait
 * store's initial template, ten quick slots with their BMP thumbnails, the system template files
 * and the help page. Each portrait is described by a Sample of name prefixes. pick turns a prefix
 * into the k-th matching library file, and slotsFor fills a km::Slots record from them. One Studio
 * is reused for every quick slot and template. compose loads the slots into it, clears the canvas
 * decorations and composes, and the result is then saved. The first failing write stops the run
 * and its status is returned.
 */
#include "stores.h"

#include <fstream>
#include <memory>

#include "compose/studio.h"
#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/ini.h"
#include "platform/random.h"
#include "store/portrait_store.h"
#include "store/record.h"

namespace kmlib {

std::string helpDocument(); // help.cpp

namespace {

// A portrait described by name prefixes: each feature is the k-th library file (in listing
// order) whose name starts with the prefix, so the stores follow the library's numbering.
struct Sample {
    bool woman;
    const char* hair;
    const char* face;
    const char* brows;
    const char* eyes;
    const char* nose;
    // An empty beard prefix selects huzi/000.mmp rather than the empty image.
    const char* beard; // "" = none
    const char* mouth;
    const char* glasses; // "" = none
    const char* hat;
    const char* earrings;
    const char* necklace;
    const char* clothing;
    // Used modulo the number of matches, so any k picks a file whenever at least one matches.
    int k; // which match to take
};

std::string pick(const km::AppFolder& app, const char* folder, const char* prefix, int k) {
    // An empty prefix means the feature is absent, and so does a prefix with no matching file.
    if (prefix[0] == 0)
        return app.emptyImage();
    const auto names = km::listFiles(app.folder(folder), std::string(prefix) + "*");
    if (names.empty())
        return app.emptyImage();
    // For example, k = 2 with two matching files wraps round to the first.
    return app.file(folder, names[std::size_t(k) % names.size()]);
}

km::Slots slotsFor(const km::AppFolder& app, const Sample& s) {
    const bool w = s.woman;
    km::Slots slots;
    // Hair, face, brows, eyes and mouth have separate women's folders. The other features share
    // one folder for both sexes.
    slots.faxingname = pick(app, w ? "faxingw" : "faxing", s.hair, s.k);
    slots.lianxingname = pick(app, w ? "lianxingw" : "lianxing", s.face, s.k);
    slots.meimaoxingname = pick(app, w ? "meimaow" : "meimao", s.brows, s.k);
    slots.yjzname = pick(app, w ? "yanjinw" : "yanjin", s.eyes, s.k);
    // Both eye slots take the same file.
    slots.yjyname = slots.yjzname;
    slots.biziname = pick(app, "bizi", s.nose, s.k);
    slots.huziname = s.beard[0] ? pick(app, "huzi", s.beard, s.k) : app.file("huzi", "000.mmp");
    slots.zuixingname = pick(app, w ? "zuixingw" : "zuixing", s.mouth, s.k);
    slots.yanjingname = pick(app, "yanjing", s.glasses, s.k);
    slots.maoziname = pick(app, "maozi", s.hat, s.k);
    slots.erhuanname = pick(app, "erhuan", s.earrings, s.k);
    slots.xianglianname = pick(app, "xianglian", s.necklace, s.k);
    slots.fuzhuangname = pick(app, "fuzhuang", s.clothing, s.k);
    return slots;
}

// The initial template: a pleasant, neutral young man.
const Sample kInitial = {false, "ze", "oe", "wm", "ce", "c", "", "ce", "", "", "", "", "000", 0};

// Quick slots: men and women of every age.
const Sample kQuickSlots[10] = {
    {false, "ze", "oe", "sm", "be", "c", "", "ce", "", "", "", "", "m03", 1},
    {false, "fm", "fm", "ym", "cm", "k", "y", "cm", "j", "", "", "", "m01", 0},
    {false, "oe", "sn", "wm", "zn", "y", "h", "bn", "", "", "", "", "m10", 2},
    {true, "zn", "oe", "wm", "be", "x", "", "ce", "", "", "0", "0", "w002", 0},
    {true, "fm", "ym", "sm", "cm", "c", "", "cm", "j", "", "0", "", "w07", 1},
    {false, "ce", "se", "ym", "de", "j", "", "be", "", "", "", "", "m04", 0},
    {false, "he", "pm", "bn", "pm", "s", "s", "hm", "", "0", "", "", "m06", 1},
    {true, "om", "on", "we", "cn", "c", "", "bn", "j", "", "", "", "w05", 0},
    {false, "fe", "ce", "sn", "ye", "p", "", "se", "", "", "", "", "m09", 2},
    {true, "jm", "je", "xm", "ye", "x", "", "he", "", "", "0", "0", "w04", 1},
};

struct Template {
    const char* name;
    Sample sample;
};
const Template kTemplates[] = {
    {"青年男子", {false, "fe", "oe", "sm", "be", "c", "", "ce", "", "", "", "", "m03", 0}},
    {"中年男子", {false, "zm", "fm", "ym", "cm", "k", "b", "cm", "", "", "", "", "m01", 1}},
    {"老年男子", {false, "om", "on", "wm", "cn", "s", "h", "cn", "j", "", "", "", "m10", 0}},
    {"青年女子", {true, "zn", "je", "wm", "be", "x", "", "ce", "", "", "0", "0", "w002", 2}},
    {"中年女子", {true, "fm", "om", "sm", "cm", "c", "", "cm", "", "", "0", "", "w06", 0}},
    {"老年女子", {true, "oe", "yn", "we", "cn", "b", "", "bn", "j", "", "", "", "w05", 1}},
    {"戴眼镜男子", {false, "ye", "ce", "ym", "pe", "j", "", "be", "j", "", "", "", "m13", 0}},
    {"络腮胡男子", {false, "le", "fm", "on", "wm", "b", "l", "hm", "", "", "", "", "m07", 0}},
    // every clothing style appears in a slot or a template: shirt, hooded top, scoop neck
    {"衬衫男子", {false, "fm", "ye", "ym", "be", "p", "", "ce", "", "", "", "", "m02", 0}},
    {"连帽衫青年", {false, "le", "se", "sm", "ce", "x", "", "be", "", "", "", "", "m05", 0}},
    {"圆领女子", {true, "ym", "oe", "wm", "de", "c", "", "he", "", "", "0", "", "w03", 0}},
};

void compose(km::Studio& studio, const km::Slots& slots, bool woman) {
    studio.portrait().slots = slots;
    studio.portrait().woman = woman;
    // The studio is reused for every portrait, so the canvas decorations are emptied before each
    // composition.
    km::emptyDecorations(studio.canvas());
    studio.huaban_hecheng1();
}

} // namespace

km::Status writeStores(const std::string& root) {
    const km::AppFolder app(root);
    // the initial template: file names only, read from the men's folders
    {
        // Starts from an empty document, so the saved store holds only the initial template
        // written here.
        km::IniDocument doc = km::IniDocument::fromBytes({});
        km::writeRecord(doc, "hx", slotsFor(app, kInitial), km::FileValues::NameOnly);
        const km::Status st = doc.save(app.portraitStore());
        if (!st.ok())
            return st;
    }
    // A fixed seed for the studio's random source shared by every composition below.
    km::Studio studio(app, std::make_unique<km::SeededRandom>(20261212));
    for (int i = 0; i < 10; ++i) {
        const Sample& s = kQuickSlots[i];
        compose(studio, slotsFor(app, s), s.woman);
        const std::string section = "hx" + std::to_string(i + 1);
        km::Status st =
            km::writeBmp24(app.file("hx", section + ".bmp"), studio.canvas().Pichuaban.persistent);
        if (st.ok())
            st = km::writeQuickSlot(app, section, studio.portrait(), studio.canvas());
        if (!st.ok())
            return st;
    }
    // System templates keep full paths, as saved templates do; once the folder is copied
    // elsewhere the reader finds each file again by its folder and name.
    for (const Template& t : kTemplates) {
        // Each template is composed in the same studio right before it is written, so the file
        // describes this portrait and canvas.
        compose(studio, slotsFor(app, t.sample), t.sample.woman);
        const km::Status st = km::writeTemplateFile(app.file("xtmb", std::string(t.name) + ".mb"),
                                                    studio.portrait(), studio.canvas());
        if (!st.ok())
            return st;
    }
    std::ofstream help(root + "/hx.html", std::ios::binary);
    help << helpDocument();
    // The stream is checked after writing, so a failure to open or to write is both reported.
    if (!help)
        return km::Status::failure("无法写入帮助文档 " + root + "/hx.html");
    return km::Status::success();
}

} // namespace kmlib
