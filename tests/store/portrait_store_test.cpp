/*
 * Tests the portrait store. A quick slot lives in a named section of the shared store file, with a
 * colour bitmap and an opacity bitmap in ziyuan. The initial template comes from the store's [hx]
 * section. A template file carries its own [hx] section plus b, p and t companions. The Store
 * fixture builds the app folders in a temporary directory and puts an AppFolder and a fresh Canvas
 * over them for each test. put drops a tiny image into a category folder, and stampMark commits
 * one mark into both decoration layers. Tests check the bytes on disk and what loads read back,
 * and that failed loads and saves leave portrait, canvas and files as they were.
 */
#include "store/portrait_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/ini.h"
#include "store/record.h"
#include "support/fixtures.h"

namespace km {
namespace {

using test::TempDir;

// Lines of one section, header excluded, as stored on disk.
std::vector<std::string> sectionLines(const std::string& bytes, const std::string& section) {
    // Splits on CRLF only and tracks whether the current header is exactly [section]. Every other
    // header switches that off, so a second section of the same name would also be collected and
    // would show in the size checks. Example: "[a]\r\nx=1\r\n[b]\r\ny=2\r\n" with section "b"
    // gives {"y=2"}. Empty lines inside the section are kept.
    std::vector<std::string> lines;
    bool inside = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        const std::string line = bytes.substr(pos, end - pos);
        // Skips the two CRLF bytes. After a last line without CRLF, pos passes the end and the
        // loop stops, so no empty trailing line is produced.
        pos = end + 2;
        // Any non-empty line starting with '[' counts as a header, never as a value line.
        if (!line.empty() && line.front() == '[')
            inside = line == "[" + section + "]";
        else if (inside)
            lines.push_back(line);
    }
    return lines;
}

// Counts overlapping matches, since each search restarts one byte after the last hit: "aaa" holds
// "aa" twice. The tests use it to prove a section header appears once.
int countOf(const std::string& haystack, const std::string& needle) {
    int n = 0;
    for (std::size_t p = haystack.find(needle); p != std::string::npos;
         p = haystack.find(needle, p + 1))
        ++n;
    return n;
}

// Each test gets its own temporary application tree, so files written by one test never reach
// another.
class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folders must exist before the AppFolder is built over them and before any put or
        // store write.
        test::makeAppFolders(dir.path());
        app = AppFolder(dir.path());
        canvas = Canvas::atLoad();
    }
    void put(const std::string& folder, const std::string& name) {
        // A 1x1 image is enough for lookups that only need a file of that name in that folder.
        test::writeSolidMmp(app.file(folder, name), 1, 1, makePixel(1, 2, 3));
    }
    // A decoration layer with one visible mark, so a reload can be told from the empty layer.
    void stampMark(Canvas& c, Pixel colour, int red) {
        // Both layers are marked at the same pixel (10,20), with red written into the red channel
        // of the opacity layer. reset is called only after both persistent rasters are set.
        c.PicRGB.persistent.set(10, 20, colour);
        c.PicA.persistent.set(10, 20, makePixel(red, 0, 0));
        c.PicRGB.reset();
        c.PicA.reset();
    }
    TempDir dir;
    AppFolder app;
    // Default-constructed for each test; tests set only the fields they check.
    Portrait portrait;
    Canvas canvas;
};

// Two saves to one slot must update a single [hx3] section, leaving the [hx] section written first
// byte for byte at the start of the file.
TEST_F(Store, SavingASlotTwiceLeavesOneSectionWithTheLatestValues) {
    put("faxing", "ze01.mmp");
    put("bizi", "c01.mmp");
    const std::string initial = "[hx]\r\nfaxingname=ze01.mmp\r\n";
    test::writeFileBytes(app.portraitStore(), initial);

    portrait.slots.faxingname = app.file("faxing", "ze01.mmp");
    portrait.slots.biziWidth = 4;
    // The first save creates hx3 after [hx]. Each value it writes is changed or rewritten by the
    // second save below.
    ASSERT_TRUE(writeQuickSlot(app, "hx3", portrait, canvas));

    portrait.woman = true;
    portrait.slots.biziname = app.file("bizi", "c01.mmp");
    portrait.slots.biziWidth = -1000;
    portrait.slots.fuzhuangtop = 12;
    // The second save changes woman, a name and two numbers, so a stale value from the first save
    // would show.
    ASSERT_TRUE(writeQuickSlot(app, "hx3", portrait, canvas));

    const std::string bytes = test::readFileBytes(app.portraitStore());
    EXPECT_EQ(bytes.substr(0, initial.size()), initial); // the initial template is untouched
    EXPECT_EQ(countOf(bytes, "[hx3]"), 1);
    const std::vector<std::string> lines = sectionLines(bytes, "hx3");
    // 63 lines: woman first, then one line per record key, 62 keys in recordKeys order. A
    // duplicated key would change the count.
    ASSERT_EQ(lines.size(), 63u);
    EXPECT_EQ(lines[0], "woman=True");
    const auto& keys = recordKeys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(lines[i + 1].substr(0, lines[i + 1].find('=')), keys[i].key) << i;
    // Quick slots store names: the full path held in the portrait is written as the bare file name
    // ze01.mmp.
    EXPECT_EQ(iniRead(app.portraitStore(), "hx3", "faxingname"), "ze01.mmp");
    EXPECT_EQ(iniRead(app.portraitStore(), "hx3", "biziname"), "c01.mmp");
    // A negative number is written with its sign.
    EXPECT_EQ(iniRead(app.portraitStore(), "hx3", "biziWidth"), "-1000");
    EXPECT_EQ(iniRead(app.portraitStore(), "hx3", "fuzhuangtop"), "12");
    // the state keeps its whole paths
    EXPECT_EQ(portrait.slots.faxingname, app.file("faxing", "ze01.mmp"));
}

TEST_F(Store, SlotSavesTheDecorationPicturesAsBitmaps) {
    stampMark(canvas, makePixel(200, 10, 30), 180);
    // Only the working raster gets this pixel. The saved bitmap must equal persistent, so a
    // difference here means the wrong raster was saved.
    canvas.PicRGB.working.set(0, 0, makePixel(1, 1, 1)); // not committed: not saved
    ASSERT_TRUE(writeQuickSlot(app, "hx7", portrait, canvas));

    // Slot pictures go into ziyuan as <slot>.mmp for colour and <slot>p.mmp for opacity.
    Result<Raster> rgb = readBmp(app.file("ziyuan", "hx7.mmp"));
    Result<Raster> alpha = readBmp(app.file("ziyuan", "hx7p.mmp"));
    ASSERT_TRUE(rgb.ok());
    ASSERT_TRUE(alpha.ok());
    EXPECT_EQ(*rgb, canvas.PicRGB.persistent);
    EXPECT_EQ(*alpha, canvas.PicA.persistent);
    // No hx7.mmp.new file may be left after a successful save.
    EXPECT_FALSE(fileExists(app.file("ziyuan", "hx7.mmp.new")));
}

TEST_F(Store, FailedSlotSaveLeavesTheOldSlot) {
    // A complete slot to compare against after the failed save.
    ASSERT_TRUE(writeQuickSlot(app, "hx2", portrait, canvas));
    const std::string before = test::readFileBytes(app.portraitStore());
    const std::string oldRgb = test::readFileBytes(app.file("ziyuan", "hx2.mmp"));

    // A folder in the place of the opacity picture makes the save fail.
    std::remove(app.file("ziyuan", "hx2p.mmp").c_str());
    // Replaces the removed file with a folder of the same name.
    ASSERT_TRUE(ensureFolder(app.file("ziyuan", "hx2p.mmp")));
    portrait.slots.biziWidth = 99;
    // New values and a new mark, so any part of the failed save that reached disk would differ
    // from the saved bytes.
    stampMark(canvas, makePixel(9, 9, 9), 255);
    const Status s = writeQuickSlot(app, "hx2", portrait, canvas);
    EXPECT_FALSE(s.ok());
    // The old slot stays whole: store bytes and colour picture are both as before.
    EXPECT_EQ(test::readFileBytes(app.portraitStore()), before);
    EXPECT_EQ(test::readFileBytes(app.file("ziyuan", "hx2.mmp")), oldRgb);
}

TEST_F(Store, WomansSlotReadsBackFromTheWomansFolders) {
    put("faxingw", "zw01.mmp");
    put("huzi", "000.mmp");
    portrait.woman = true;
    portrait.slots.faxingname = app.file("faxingw", "zw01.mmp");
    portrait.slots.huziname = app.file("huzi", "000.mmp");
    // -1000 in a signed field must survive the round trip.
    portrait.slots.mmtopy = -1000;
    stampMark(canvas, makePixel(200, 10, 30), 180);
    ASSERT_TRUE(writeQuickSlot(app, "hx4", portrait, canvas));

    Portrait other;
    Canvas fresh = Canvas::atLoad();
    // Preset so the test proves a successful read clears the warning.
    std::string warning = "stale";
    // A second portrait and canvas, so everything checked below must come from disk.
    ASSERT_TRUE(readQuickSlot(app, "hx4", other, fresh, warning));
    EXPECT_TRUE(other.woman);
    // The bare name stored for a woman resolves into faxingw, while huzi has one folder for both
    // sexes.
    EXPECT_EQ(other.slots.faxingname, app.file("faxingw", "zw01.mmp"));
    EXPECT_EQ(other.slots.huziname, app.file("huzi", "000.mmp"));
    EXPECT_EQ(other.slots.mmtopy, -1000);
    EXPECT_EQ(fresh.PicRGB.persistent, canvas.PicRGB.persistent);
    // The loaded opacity picture reaches the working raster as well as persistent.
    EXPECT_EQ(fresh.PicA.working, canvas.PicA.persistent);
    EXPECT_EQ(warning, "");
}

TEST_F(Store, SlotReadSetsTheBeardRulesOfTheSex) {
    struct Case {
        std::string womanValue;
        bool woman;
        std::string filterAfter;
        bool beardKeptAfter;
    };
    // Each case gives the stored woman text, the expected sex, and huziFilter1 and keep[5] after
    // the read.
    const std::vector<Case> cases = {
        {"True", true, "y", true},
        {"False", false, "", false},
        {"yes", false, "", false}, // anything but "True" is a man
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        test::writeFileBytes(app.portraitStore(),
                             "[hx1]\r\nwoman=" + c.womanValue + "\r\nbiziname=c01.mmp\r\n");
        Portrait p;
        // The starting sex is the opposite of the expected one, so the read has to set it.
        p.woman = !c.woman;
        p.filters.huziFilter1 = "y";
        p.filters.biziFilter1 = "p";
        // keep[5] starts opposite to its expected value. The other six flags are fixed, so any
        // change to them shows.
        p.keep = {true, false, true, false, true, !c.beardKeptAfter, false};
        ASSERT_TRUE(readQuickSlot(app, "hx1", p, canvas)) << c.womanValue;
        EXPECT_EQ(p.woman, c.woman) << c.womanValue;
        // A woman ends with huziFilter1 "y" and keep[5] true. A man has huziFilter1 cleared to ""
        // and keep[5] false.
        EXPECT_EQ(p.filters.huziFilter1, c.filterAfter) << c.womanValue;
        EXPECT_EQ(p.keep[5], c.beardKeptAfter) << c.womanValue;
        // nothing else of the conditions changes
        EXPECT_EQ(p.filters.biziFilter1, "p");
        const std::array<bool, kKeepFlags> others = {
            true, false, true, false, true, c.beardKeptAfter, false};
        EXPECT_EQ(p.keep, others) << c.womanValue;
        // biziname resolves into the same bizi folder for either sex.
        EXPECT_EQ(p.slots.biziname, app.file("bizi", "c01.mmp"));
    }
}

TEST_F(Store, SlotWithoutItsPicturesLoadsWithAnEmptyLayerAndSaysSo) {
    // The section exists, but neither hx5.mmp nor hx5p.mmp does.
    test::writeFileBytes(app.portraitStore(), "[hx5]\r\nwoman=False\r\nbiziWidth=3\r\n");
    stampMark(canvas, makePixel(200, 10, 30), 180);
    std::string warning;
    // A missing picture does not fail the read: the record still loads and the picture is named in
    // the warning.
    ASSERT_TRUE(readQuickSlot(app, "hx5", portrait, canvas, warning));
    EXPECT_EQ(portrait.slots.biziWidth, 3);
    // The marked layer is replaced by the empty layer: kDecorationFill for colour, black for
    // opacity.
    EXPECT_EQ(canvas.PicRGB.persistent, Raster(kCanvasWidth, kCanvasHeight, kDecorationFill));
    EXPECT_EQ(canvas.PicA.persistent, Raster(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0)));
    EXPECT_NE(warning.find("hx5.mmp"), std::string::npos);
}

TEST_F(Store, SlotWithAWrongSizedPictureLoadsWithAnEmptyLayer) {
    test::writeFileBytes(app.portraitStore(), "[hx6]\r\nwoman=False\r\n");
    // A 3x3 colour picture paired with a canvas-sized opacity picture.
    ASSERT_TRUE(writeBmp24(app.file("ziyuan", "hx6.mmp"), Raster(3, 3, makePixel(1, 2, 3))));
    ASSERT_TRUE(writeBmp24(app.file("ziyuan", "hx6p.mmp"),
                           Raster(kCanvasWidth, kCanvasHeight, makePixel(255, 0, 0))));
    stampMark(canvas, makePixel(200, 10, 30), 180);
    std::string warning;
    ASSERT_TRUE(readQuickSlot(app, "hx6", portrait, canvas, warning));
    // The opacity picture had the right size yet is dropped too: the two layers are loaded or
    // emptied together.
    EXPECT_EQ(canvas.PicA.persistent, Raster(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0)));
    EXPECT_EQ(canvas.PicRGB.persistent, Raster(kCanvasWidth, kCanvasHeight, kDecorationFill));
    EXPECT_NE(warning.find("hx6.mmp"), std::string::npos);
}

TEST_F(Store, MissingSlotChangesNothing) {
    test::writeFileBytes(app.portraitStore(), "[hx]\r\nfaxingname=ze01.mmp\r\n");
    portrait.woman = true;
    portrait.slots.faxingname = "/keep/me.mmp";
    portrait.filters.huziFilter1 = "y";
    stampMark(canvas, makePixel(200, 10, 30), 180);
    const Raster marks = canvas.PicRGB.persistent;

    // Runs the same checks for both missing cases below. A failed read must not touch sex, slots,
    // filters or decorations.
    auto expectUnchanged = [&](const char* what) {
        EXPECT_FALSE(readQuickSlot(app, "hx9", portrait, canvas).ok()) << what;
        EXPECT_TRUE(portrait.woman) << what;
        EXPECT_EQ(portrait.slots.faxingname, "/keep/me.mmp") << what;
        EXPECT_EQ(portrait.filters.huziFilter1, "y") << what;
        EXPECT_EQ(canvas.PicRGB.persistent, marks) << what;
    };
    // The store holds only [hx]; hx9 is not in it.
    expectUnchanged("store without the section");
    std::remove(app.portraitStore().c_str());
    expectUnchanged("no store");
}

TEST_F(Store, InitialTemplateUsesTheMensFoldersAndEmptiesPictures) {
    // [hx] holds bare names and a number. The [hx1] section after it must be ignored.
    test::writeFileBytes(app.portraitStore(),
                         "[hx]\r\nfaxingname=ze01.mmp\r\nlianxingname=oe01.mmp\r\n"
                         "meimaoxingname=sn01.mmp\r\nyjzname=ce01.mmp\r\nyjyname=ce02.mmp\r\n"
                         "zuixingname=ce01.mmp\r\nbiziWidth=-7\r\n"
                         "[hx1]\r\nwoman=True\r\nfaxingname=other.mmp\r\n");
    // woman, keep[5] and huziFilter1 are set to show that the initial template leaves the sex and
    // its rules alone.
    portrait.woman = true;
    portrait.keep[5] = true;
    portrait.filters.huziFilter1 = "y";
    // A plain background, so the reset to backgroundGradient can be seen.
    canvas.Picbeijing.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(5, 6, 7)));
    stampMark(canvas, makePixel(200, 10, 30), 180);

    ASSERT_TRUE(loadInitialTemplate(app, portrait, canvas));
    EXPECT_TRUE(portrait.woman);
    EXPECT_TRUE(portrait.keep[5]);
    EXPECT_EQ(portrait.filters.huziFilter1, "y");
    // Names resolve in the men's folders (faxing, not faxingw) even though the portrait is a
    // woman's.
    EXPECT_EQ(portrait.slots.faxingname, app.file("faxing", "ze01.mmp"));
    EXPECT_EQ(portrait.slots.lianxingname, app.file("lianxing", "oe01.mmp"));
    EXPECT_EQ(portrait.slots.meimaoxingname, app.file("meimao", "sn01.mmp"));
    EXPECT_EQ(portrait.slots.yjzname, app.file("yanjin", "ce01.mmp"));
    EXPECT_EQ(portrait.slots.yjyname, app.file("yanjin", "ce02.mmp"));
    EXPECT_EQ(portrait.slots.zuixingname, app.file("zuixing", "ce01.mmp"));
    EXPECT_EQ(portrait.slots.biziWidth, -7);
    // The background is reset in both rasters, and the decoration layers are emptied.
    EXPECT_EQ(canvas.Picbeijing.persistent, backgroundGradient());
    EXPECT_EQ(canvas.Picbeijing.working, backgroundGradient());
    EXPECT_EQ(canvas.PicRGB.persistent, Raster(kCanvasWidth, kCanvasHeight, kDecorationFill));
    EXPECT_EQ(canvas.PicA.persistent, Raster(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0)));
}

TEST_F(Store, InitialTemplateMissingChangesNothing) {
    portrait.slots.faxingname = "/keep/me.mmp";
    canvas.Picbeijing.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(5, 6, 7)));
    // No store file at all.
    EXPECT_FALSE(loadInitialTemplate(app, portrait, canvas).ok());
    test::writeFileBytes(app.portraitStore(), "[hx1]\r\nwoman=True\r\n");
    // A store without an [hx] section fails too. Neither failure changes the slots or the
    // background.
    EXPECT_FALSE(loadInitialTemplate(app, portrait, canvas).ok());
    EXPECT_EQ(portrait.slots.faxingname, "/keep/me.mmp");
    EXPECT_EQ(canvas.Picbeijing.persistent.at(0, 0), makePixel(5, 6, 7));
}

TEST_F(Store, TemplateFileReadsFullPathsAndItsDecorationsButNotTheSex) {
    put("faxingw", "zw01.mmp");
    put("yanjin", "ce01.mmp");
    put("yanjin", "ce02.mmp");
    const std::string path = app.file("user", "a.mb");
    // faxingname points into a folder that does not exist here, and it is found again by folder
    // and file name in this installation's faxingw. The yjzname and yjyname values are this
    // installation's own paths.
    test::writeFileBytes(path, "[hx]\r\nwoman=True\r\nfaxingname=/moved/away/faxingw/zw01.mmp\r\n"
                               "yjzname=" +
                                   app.file("yanjin", "ce01.mmp") + "\r\nyjyname=" +
                                   app.file("yanjin", "ce02.mmp") + "\r\nyjtopy=-1000\r\n");
    Raster rgb(kCanvasWidth, kCanvasHeight, makePixel(10, 20, 30));
    Raster alpha(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0));
    alpha.set(5, 5, makePixel(255, 255, 255));
    // Companions take the template path plus one letter: b for colour, p for opacity, t for the
    // preview.
    ASSERT_TRUE(writeBmp24(path + "b", rgb));
    ASSERT_TRUE(writeBmp24(path + "p", alpha));
    // a preview companion must not be taken for a background photo
    ASSERT_TRUE(writeBmp24(path + "t", Raster(kCanvasWidth, kCanvasHeight, makePixel(1, 1, 1))));
    // A filter and the background are recorded to show a template load changes neither.
    portrait.filters.faxingFilter1 = "z";
    const Raster background = canvas.Picbeijing.persistent;

    std::string warning = "stale";
    ASSERT_TRUE(readTemplateFile(app, path, portrait, canvas, warning));
    // woman=True in the file is not applied: the portrait stays a man's.
    EXPECT_FALSE(portrait.woman);
    EXPECT_EQ(portrait.filters.faxingFilter1, "z");
    EXPECT_EQ(portrait.slots.faxingname, app.file("faxingw", "zw01.mmp"));
    EXPECT_EQ(portrait.slots.yjzname, app.file("yanjin", "ce01.mmp"));
    EXPECT_EQ(portrait.slots.yjyname, app.file("yanjin", "ce02.mmp"));
    EXPECT_EQ(portrait.slots.yjtopy, -1000);
    EXPECT_EQ(canvas.PicRGB.persistent, rgb);
    EXPECT_EQ(canvas.PicA.persistent, alpha);
    EXPECT_EQ(canvas.Picbeijing.persistent, background);
    EXPECT_EQ(warning, "");
}

TEST_F(Store, TemplateWithoutCompanionsLoadsWithAnEmptyLayer) {
    const std::string path = app.file("user", "b.mb");
    test::writeFileBytes(path, "[hx]\r\nbiziWidth=2\r\n");
    stampMark(canvas, makePixel(200, 10, 30), 180);
    std::string warning;
    // Loads with the record alone. The missing companion is named in the warning by its full name,
    // the path plus b.
    ASSERT_TRUE(readTemplateFile(app, path, portrait, canvas, warning));
    EXPECT_EQ(portrait.slots.biziWidth, 2);
    EXPECT_EQ(canvas.PicA.persistent, Raster(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0)));
    EXPECT_NE(warning.find("b.mbb"), std::string::npos);
}

TEST_F(Store, UnusableTemplateFileChangesNothing) {
    const std::string notTemplate = app.file("user", "c.mb");
    // A file whose only section is [other], not [hx].
    test::writeFileBytes(notTemplate, "[other]\r\nbiziWidth=2\r\n");
    portrait.slots.biziWidth = 5;
    stampMark(canvas, makePixel(200, 10, 30), 180);
    const Raster before = canvas.PicRGB.persistent;
    // Both the unusable file and the missing file must fail and leave slots and decorations alone.
    for (const std::string& path : {notTemplate, app.file("user", "missing.mb")}) {
        EXPECT_FALSE(readTemplateFile(app, path, portrait, canvas).ok()) << path;
        EXPECT_EQ(portrait.slots.biziWidth, 5);
        EXPECT_EQ(canvas.PicRGB.persistent, before);
    }
}

TEST_F(Store, TemplateSaveWritesTheRecordAndThreeCompanionsAndReadsBack) {
    put("faxingw", "zw01.mmp");
    const std::string path = app.file("user", "a.mb");
    portrait.woman = true;
    portrait.slots.faxingname = app.file("faxingw", "zw01.mmp");
    portrait.slots.biziname = app.file("bizi", "gone.mmp"); // kept whole, even when missing
    portrait.slots.yjtopy = -1000;
    stampMark(canvas, makePixel(200, 10, 30), 180);
    canvas.Pichuaban.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(40, 50, 60)));
    // Takes no AppFolder: template records keep full paths, not names.
    ASSERT_TRUE(writeTemplateFile(path, portrait, canvas));

    const std::vector<std::string> lines = sectionLines(test::readFileBytes(path), "hx");
    // The same 63-line record as a slot, woman first.
    ASSERT_EQ(lines.size(), 63u);
    EXPECT_EQ(lines[0], "woman=True");
    EXPECT_EQ(lines[1], "faxingname=" + app.file("faxingw", "zw01.mmp"));
    EXPECT_EQ(iniRead(path, "hx", "biziname"), app.file("bizi", "gone.mmp"));
    // The preview companion holds the Pichuaban layer, set to a plain colour above.
    Result<Raster> preview = readBmp(path + "t");
    ASSERT_TRUE(preview.ok());
    EXPECT_EQ(*preview, canvas.Pichuaban.persistent);

    Portrait back;
    Canvas other = Canvas::atLoad();
    ASSERT_TRUE(readTemplateFile(app, path, back, other));
    // Every slot value survives, including the path to the missing bizi file. The woman flag does
    // not, since template reads keep the portrait's sex.
    EXPECT_EQ(back.slots, portrait.slots);
    EXPECT_FALSE(back.woman);
    EXPECT_EQ(other.PicRGB.persistent, canvas.PicRGB.persistent);
    EXPECT_EQ(other.PicA.persistent, canvas.PicA.persistent);
}

TEST_F(Store, TemplateSavedAgainReplacesValuesKeyByKey) {
    const std::string path = app.file("user", "a.mb");
    // An unknown key, note, sits before biziWidth in an existing section.
    test::writeFileBytes(path, "[hx]\r\nnote=kept\r\nbiziWidth=1\r\n");
    portrait.slots.biziWidth = 2;
    ASSERT_TRUE(writeTemplateFile(path, portrait, canvas));
    portrait.slots.biziWidth = 3;
    ASSERT_TRUE(writeTemplateFile(path, portrait, canvas));
    const std::string bytes = test::readFileBytes(path);
    EXPECT_EQ(countOf(bytes, "[hx]"), 1);
    // note stays first and biziWidth is replaced where it stood. The keys not yet present follow,
    // woman first.
    EXPECT_EQ(bytes.rfind("[hx]\r\nnote=kept\r\nbiziWidth=3\r\nwoman=False\r\n", 0), 0u);
    // 64 lines: note plus the 63 record lines.
    EXPECT_EQ(sectionLines(bytes, "hx").size(), 64u);
}

TEST_F(Store, FailedTemplateSaveWritesNothing) {
    const std::string path = app.file("user", "a.mb");
    // A folder at the p companion's name blocks that write.
    ASSERT_TRUE(ensureFolder(path + "p")); // the opacity picture cannot be written
    EXPECT_FALSE(writeTemplateFile(path, portrait, canvas).ok());
    EXPECT_FALSE(fileExists(path));
    EXPECT_FALSE(fileExists(path + "t"));
    EXPECT_FALSE(fileExists(path + "b"));
    // The user folder lists no file, so no record, preview or colour companion was left behind.
    EXPECT_EQ(listFiles(app.folder("user")), std::vector<std::string>{});
}

// A crafted store must not lead the program to files outside the category folders.
TEST_F(Store, SlotNamesThatLeaveTheirFolderAreIgnoredAndNamed) {
    put("faxing", "ze01.mmp");
    test::writeFileBytes(dir.file("outside.mmp"), "secret");
    // Each name climbs out, is absolute, names a subfolder, uses a backslash separator, or is the
    // folder itself.
    const std::vector<std::string> bad = {"../outside.mmp",
                                          "../../etc/passwd",
                                          "/etc/passwd",
                                          "sub/ze01.mmp",
                                          "..\\outside.mmp",
                                          "..",
                                          "."};
    for (const std::string& name : bad) {
        // biziname follows the bad name, to show that one bad key does not stop the rest of the
        // section from loading.
        test::writeFileBytes(app.portraitStore(), "[hx4]\r\nwoman=False\r\nfaxingname=" + name +
                                                      "\r\nbiziname=c01.mmp\r\n");
        std::string warning;
        ASSERT_TRUE(readQuickSlot(app, "hx4", portrait, canvas, warning)) << name;
        // The rejected name leaves the hair category folder, the same value an empty name gives.
        EXPECT_EQ(portrait.slots.faxingname, app.categoryFolder(Category::Hair)) << name;
        EXPECT_EQ(portrait.slots.biziname, app.file("bizi", "c01.mmp")) << name;
        // The warning quotes the key together with the stored value.
        EXPECT_NE(warning.find("faxingname=" + name), std::string::npos) << warning;
    }
    // A plain name still reads from the category folder.
    test::writeFileBytes(app.portraitStore(), "[hx4]\r\nwoman=False\r\nfaxingname=ze01.mmp\r\n");
    std::string warning;
    ASSERT_TRUE(readQuickSlot(app, "hx4", portrait, canvas, warning));
    EXPECT_EQ(portrait.slots.faxingname, app.file("faxing", "ze01.mmp"));
    // A plain name raises no warning for faxingname.
    EXPECT_EQ(warning.find("faxingname"), std::string::npos) << warning;
}

TEST_F(Store, OversizedStoresAndTemplatesAreRefusedWithAMessage) {
    // Far more than any store: a valid section followed by a megabyte of blank lines.
    const std::string big =
        "[hx]\r\nwoman=False\r\n[hx1]\r\nwoman=False\r\n" + std::string(std::size_t(1) << 20, '\n');
    test::writeFileBytes(app.portraitStore(), big);
    const std::string mb = dir.file("big.mb");
    test::writeFileBytes(mb, big);
    portrait.slots.biziWidth = 5;
    struct Case {
        const char* name;
        std::function<Status()> load;
    };
    // One case per loader: quick slot, initial template and template file.
    const Case cases[] = {
        {"slot", [&] { return readQuickSlot(app, "hx1", portrait, canvas); }},
        {"initial template", [&] { return loadInitialTemplate(app, portrait, canvas); }},
        {"template file", [&] { return readTemplateFile(app, mb, portrait, canvas); }},
    };
    for (const Case& c : cases) {
        const Status s = c.load();
        EXPECT_FALSE(s.ok()) << c.name;
        // The refusal message must contain the text searched for here, and biziWidth must stay 5.
        EXPECT_NE(s.message.find("过大"), std::string::npos) << c.name << ": " << s.message;
        EXPECT_EQ(portrait.slots.biziWidth, 5) << c.name;
    }
}

// A decoration picture far larger than the canvas is refused before its pixels are read.
TEST_F(Store, OversizedDecorationPictureIsRefusedUnreadAndSaysSo) {
    // Little-endian writers for the 16- and 32-bit header fields; u32 writes its low half first.
    auto u16 = [](std::string& s, unsigned v) {
        s.push_back(char(v & 0xFF));
        s.push_back(char(v >> 8));
    };
    auto u32 = [&](std::string& s, unsigned v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    // 1 bit, 16384 x 16384, every pixel present: 32 MB on disk, 1 GB as a raster.
    const unsigned side = 16384, rowBytes = side / 8;
    std::string f = "BM";
    // File size: 14-byte file header, 40-byte info header, 8-byte palette, then the pixels.
    u32(f, 14 + 40 + 8 + rowBytes * side);
    u32(f, 0);
    // Pixel data starts at offset 62, right after the palette.
    u32(f, 14 + 40 + 8);
    u32(f, 40);
    u32(f, side);
    u32(f, side);
    // One plane, one bit per pixel, no compression. The 20 zero bytes after it fill the rest of
    // the 40-byte info header.
    u16(f, 1);
    u16(f, 1);
    u32(f, 0);
    f += std::string(20, '\0');
    f += std::string("\0\0\0\0\xFF\xFF\xFF\0", 8); // palette: black, white
    // Zero bytes put every pixel on disk, so the file really has the size its header declares.
    f.resize(f.size() + std::size_t(rowBytes) * side, '\0');
    test::writeFileBytes(app.portraitStore(), "[hx8]\r\nwoman=False\r\n");
    // The oversized picture is the colour picture; the opacity picture below is a valid
    // canvas-sized one.
    test::writeFileBytes(app.file("ziyuan", "hx8.mmp"), f);
    // Frees the test's own 32 MiB buffer before the memory-limited run.
    f.clear();
    ASSERT_TRUE(writeBmp24(app.file("ziyuan", "hx8p.mmp"),
                           Raster(kCanvasWidth, kCanvasHeight, makePixel(255, 0, 0))));
    stampMark(canvas, makePixel(200, 10, 30), 180);
    // The read must finish within 64 << 20 bytes, far below the raster the header declares. It
    // must still succeed, name hx8.mmp and leave the empty colour layer.
    EXPECT_TRUE(test::succeedsWithinMemory(std::size_t(64) << 20, [&] {
        std::string warning;
        return readQuickSlot(app, "hx8", portrait, canvas, warning).ok() &&
               warning.find("hx8.mmp") != std::string::npos &&
               canvas.PicRGB.persistent == Raster(kCanvasWidth, kCanvasHeight, kDecorationFill);
    }));
}

} // namespace
} // namespace km
