/*
 * Tests the record layer. writeRecord puts the 62 slot keys into an IniDocument section in
 * recordKeys order, led by woman when a pointer to it is passed. Values go in as full paths, or
 * under NameOnly as bare names of existing files. readRecord turns a section back into Slots: it
 * joins names to the category folders of an AppFolder, using the woman's folders for some
 * categories, or finds foreign full paths again in this installation. parseNumber reads numbers
 * with 16-bit wrapping. numberedSlots and kNumberedRecord pair a distinct value for each field
 * with its expected on-disk form. The RecordFiles fixture builds the app folders.
 */
#include "store/record.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compose/app_folder.h"
#include "platform/ini.h"
#include "support/fixtures.h"

namespace km {
namespace {

using test::TempDir;

// Every number field gets its own value, so a key bound to the wrong field shows in the bytes.
Slots numberedSlots() {
    // Numbers 1 to 48 run in key order, with yanjingtop -38 and fuzhuangtop -1000 as the negative
    // cases. Each name is a path under a folder named after its category.
    Slots s;
    s.faxingname = "/a/faxing/h.mmp";
    s.faxingWidth = 1, s.faxingheight = 2, s.faxingleft = 3, s.faxingtop = 4;
    s.lianxingname = "/a/lianxing/f.mmp";
    s.lianxingWidth = 5, s.lianxingheight = 6;
    s.meimaoxingname = "/a/meimao/b.mmp";
    s.mmWidthz = 7, s.mmheightz = 8, s.mmleftz = 9, s.mmtopz = 10;
    s.mmWidthy = 11, s.mmheighty = 12, s.mmlefty = 13, s.mmtopy = 14;
    s.yjzname = "/a/yanjin/l.mmp", s.yjyname = "/a/yanjin/r.mmp";
    s.yjWidthz = 15, s.yjWidthy = 16, s.yjheightz = 17, s.yjheighty = 18;
    s.yjleftz = 19, s.yjtopz = 20, s.yjlefty = 21, s.yjtopy = 22;
    s.biziname = "/a/bizi/n.mmp";
    s.biziWidth = 23, s.biziheight = 24, s.bizileft = 25, s.bizitop = 26;
    s.huziname = "/a/huzi/z.mmp";
    s.huziWidth = 27, s.huziheight = 28, s.huzileft = 29, s.huzitop = 30;
    s.zuixingname = "/a/zuixing/m.mmp";
    s.zuixingWidth = 31, s.zuixingheight = 32, s.zuixingleft = 33, s.zuixingtop = 34;
    s.yanjingname = "/a/yanjing/g.mmp";
    s.yanjingWidth = 35, s.yanjingheight = 36, s.yanjingleft = 37, s.yanjingtop = -38;
    s.maoziname = "/a/maozi/t.mmp";
    s.maoziWidth = 39, s.maoziheight = 40, s.maozileft = 41, s.maozitop = 42;
    s.erhuanname = "/a/erhuan/e.mmp";
    s.erhuanWidth = 43, s.erhuanleft = 44, s.erhuantop = 45;
    s.xianglianname = "/a/xianglian/x.mmp";
    s.xianglianWidth = 46, s.xiangliantop = 47;
    s.fuzhuangname = "/a/fuzhuang/c.mmp";
    s.fuzhuangWidth = 48, s.fuzhuangtop = -1000;
    return s;
}

// The record as it must appear on disk for numberedSlots(), in write order.
const std::vector<std::pair<std::string, std::string>> kNumberedRecord = {
    {"woman", "True"},
    {"faxingname", "/a/faxing/h.mmp"},
    {"faxingWidth", "1"},
    {"faxingheight", "2"},
    {"faxingleft", "3"},
    {"faxingtop", "4"},
    {"lianxingname", "/a/lianxing/f.mmp"},
    {"lianxingWidth", "5"},
    {"lianxingheight", "6"},
    {"meimaoxingname", "/a/meimao/b.mmp"},
    {"mmWidthz", "7"},
    {"mmheightz", "8"},
    {"mmleftz", "9"},
    {"mmtopz", "10"},
    {"mmWidthy", "11"},
    {"mmheighty", "12"},
    {"mmlefty", "13"},
    {"mmtopy", "14"},
    {"yjzname", "/a/yanjin/l.mmp"},
    {"yjyname", "/a/yanjin/r.mmp"},
    {"yjWidthz", "15"},
    {"yjWidthy", "16"},
    {"yjheightz", "17"},
    {"yjheighty", "18"},
    {"yjleftz", "19"},
    {"yjtopz", "20"},
    {"yjlefty", "21"},
    {"yjtopy", "22"},
    {"biziname", "/a/bizi/n.mmp"},
    {"biziWidth", "23"},
    {"biziheight", "24"},
    {"bizileft", "25"},
    {"bizitop", "26"},
    {"huziname", "/a/huzi/z.mmp"},
    {"huziWidth", "27"},
    {"huziheight", "28"},
    {"huzileft", "29"},
    {"huzitop", "30"},
    {"zuixingname", "/a/zuixing/m.mmp"},
    {"zuixingWidth", "31"},
    {"zuixingheight", "32"},
    {"zuixingleft", "33"},
    {"zuixingtop", "34"},
    {"yanjingname", "/a/yanjing/g.mmp"},
    {"yanjingWidth", "35"},
    {"yanjingheight", "36"},
    {"yanjingleft", "37"},
    {"yanjingtop", "-38"},
    {"maoziname", "/a/maozi/t.mmp"},
    {"maoziWidth", "39"},
    {"maoziheight", "40"},
    {"maozileft", "41"},
    {"maozitop", "42"},
    {"erhuanname", "/a/erhuan/e.mmp"},
    {"erhuanWidth", "43"},
    {"erhuanleft", "44"},
    {"erhuantop", "45"},
    {"xianglianname", "/a/xianglian/x.mmp"},
    {"xianglianWidth", "46"},
    {"xiangliantop", "47"},
    {"fuzhuangname", "/a/fuzhuang/c.mmp"},
    {"fuzhuangWidth", "48"},
    {"fuzhuangtop", "-1000"},
};

TEST(Record, FreshSectionListsTheKeysInWriteOrder) {
    std::string expected = "[hx4]\r\n";
    for (const auto& [key, value] : kNumberedRecord)
        expected += key + "=" + value + "\r\n";

    // In an empty document, writeRecord appends the new section, header first, with every line
    // ending in CRLF.
    IniDocument doc = IniDocument::fromBytes({});
    const bool woman = true;
    // Passing &woman makes woman the first key; without the pointer it is not written.
    writeRecord(doc, "hx4", numberedSlots(), FileValues::FullPath, &woman);
    EXPECT_EQ(doc.toBytes(), expected);
}

TEST(Record, OneDocumentWritesTheBytesOfSingleKeyWrites) {
    TempDir dir;
    // hx2 already has biziWidth, to be replaced in place, and extra, a key the record does not
    // know, which must be kept.
    const std::string prior = "[hx]\r\nfaxingname=ze01.mmp\r\n[hx2]\r\nbiziWidth=9\r\nextra=1\r\n";
    test::writeFileBytes(dir.file("single.ini"), prior);
    test::writeFileBytes(dir.file("batch.ini"), prior);

    for (const auto& [key, value] : kNumberedRecord)
        ASSERT_TRUE(iniWrite(dir.file("single.ini"), "hx2", key, value));

    Result<IniDocument> doc = IniDocument::load(dir.file("batch.ini"));
    ASSERT_TRUE(doc.ok());
    const bool woman = true;
    writeRecord(*doc, "hx2", numberedSlots(), FileValues::FullPath, &woman);
    ASSERT_TRUE(doc->save(dir.file("batch.ini")));

    // Byte equality proves the batch writer keeps the same key order, placement and line endings
    // as the single writes.
    EXPECT_EQ(test::readFileBytes(dir.file("batch.ini")),
              test::readFileBytes(dir.file("single.ini")));
}

TEST(Record, KeysWithoutWomanMatchTheTable) {
    const auto& keys = recordKeys();
    // recordKeys excludes woman, so the table is one entry longer and is compared from its second
    // entry.
    ASSERT_EQ(keys.size() + 1, kNumberedRecord.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(std::string(keys[i].key), kNumberedRecord[i + 1].first) << i;
}

TEST(Record, RoundTripKeepsEveryValue) {
    TempDir dir;
    IniDocument doc = IniDocument::fromBytes({});
    writeRecord(doc, "hx1", numberedSlots(), FileValues::FullPath);
    // Reads back from the written bytes with an AppFolder over an empty temporary directory. The
    // /a/... paths exist nowhere, so full paths that cannot be found again stay as written.
    const Slots back = readRecord(IniDocument::fromBytes(doc.toBytes()), "hx1",
                                  FileValues::FullPath, AppFolder(dir.path()));
    EXPECT_EQ(back, numberedSlots());
    EXPECT_EQ(back.fuzhuangtop, -1000);
}

TEST(Record, ParseNumber) {
    // Takes an optional sign and the leading digits, ignores what follows, and gives 0 when there
    // are no digits. The value wraps into the signed 16-bit range, and a digit run of any length
    // keeps wrapping rather than failing.
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"12x", 12},
        {"-5", -5},
        {"+7", 7},
        {"0", 0},
        {"-1000", -1000},
        {"9999", 9999},
        {"32767", 32767},
        {"32768", -32768}, // wraps at 16 bits
        {"70000", 4464},   // 70000 - 65536
        {"-32769", 32767}, // -32769 + 65536
        {"65536", 0},
        {"100000000000000000000", 0}, // 10^20 is a multiple of 2^16
        {"123456789012", 6676},       // 123456789012 mod 65536
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseNumber(text), value) << '"' << text << '"';
}

class RecordFiles : public ::testing::Test {
  protected:
    // The folders are created before the AppFolder is built over them, as in the store tests.
    void SetUp() override {
        test::makeAppFolders(dir.path());
        app = AppFolder(dir.path());
    }
    void put(const std::string& folder, const std::string& name) {
        test::writeSolidMmp(app.file(folder, name), 1, 1, makePixel(1, 2, 3));
    }
    TempDir dir;
    AppFolder app;
};

TEST_F(RecordFiles, NameOnlyStoresTheNameOfAnExistingFileAndEmptyOtherwise) {
    // The capital Z in the file name is kept when written.
    put("faxingw", "Ze01.mmp");
    Slots s;
    s.faxingname = app.file("faxingw", "Ze01.mmp");
    s.biziname = app.file("bizi", "gone.mmp");
    s.huziname = app.folder("huzi"); // a folder, not an image

    IniDocument names = IniDocument::fromBytes({});
    writeRecord(names, "hx1", s, FileValues::NameOnly);
    // Only the existing file is written by name; the missing file and the folder both become empty
    // values. The "?" default tells an empty value from an absent key.
    EXPECT_EQ(names.get("hx1", "faxingname", "?"), "Ze01.mmp");
    EXPECT_EQ(names.get("hx1", "biziname", "?"), "");
    EXPECT_EQ(names.get("hx1", "huziname", "?"), "");
    // No woman pointer was passed, so no woman key is written.
    EXPECT_EQ(names.get("hx1", "woman", "absent"), "absent");

    IniDocument full = IniDocument::fromBytes({});
    writeRecord(full, "hx1", s, FileValues::FullPath);
    // FullPath writes each path as held, whether or not the file exists.
    EXPECT_EQ(full.get("hx1", "faxingname"), s.faxingname);
    EXPECT_EQ(full.get("hx1", "biziname"), s.biziname);
}

TEST_F(RecordFiles, NameOnlyReadTakesTheWomansFoldersForFiveCategories) {
    struct Case {
        std::string key;
        std::string Slots::*field;
        std::string man, woman;
    };
    // Each key with its man's and woman's folder. Five categories differ; the rest share one
    // folder.
    const std::vector<Case> cases = {
        {"faxingname", &Slots::faxingname, "faxing", "faxingw"},
        {"lianxingname", &Slots::lianxingname, "lianxing", "lianxingw"},
        {"meimaoxingname", &Slots::meimaoxingname, "meimao", "meimaow"},
        {"yjzname", &Slots::yjzname, "yanjin", "yanjinw"},
        {"yjyname", &Slots::yjyname, "yanjin", "yanjinw"},
        {"biziname", &Slots::biziname, "bizi", "bizi"},
        {"huziname", &Slots::huziname, "huzi", "huzi"},
        {"zuixingname", &Slots::zuixingname, "zuixing", "zuixingw"},
        {"yanjingname", &Slots::yanjingname, "yanjing", "yanjing"},
        {"maoziname", &Slots::maoziname, "maozi", "maozi"},
        {"erhuanname", &Slots::erhuanname, "erhuan", "erhuan"},
        {"xianglianname", &Slots::xianglianname, "xianglian", "xianglian"},
        {"fuzhuangname", &Slots::fuzhuangname, "fuzhuang", "fuzhuang"},
    };
    IniDocument doc = IniDocument::fromBytes({});
    for (const Case& c : cases)
        doc.set("hx", c.key, c.key + ".mmp");

    // The last argument picks the sex whose folders the names are joined to.
    const Slots man = readRecord(doc, "hx", FileValues::NameOnly, app, false);
    const Slots woman = readRecord(doc, "hx", FileValues::NameOnly, app, true);
    for (const Case& c : cases) {
        EXPECT_EQ(man.*(c.field), app.file(c.man, c.key + ".mmp")) << c.key;
        EXPECT_EQ(woman.*(c.field), app.file(c.woman, c.key + ".mmp")) << c.key;
    }
}

TEST_F(RecordFiles, MissingNameLeavesTheCategoryFolder) {
    // faxingname is present but empty, biziname is absent, and biziWidth is not a number.
    IniDocument doc = IniDocument::fromBytes("[hx1]\r\nfaxingname=\r\nbiziWidth=abc\r\n");
    const Slots s = readRecord(doc, "hx1", FileValues::NameOnly, app, true);
    // An empty or absent name gives the category folder, here the woman's faxingw since woman is
    // true.
    EXPECT_EQ(s.faxingname, app.folder("faxingw"));
    EXPECT_EQ(s.biziname, app.folder("bizi"));
    EXPECT_EQ(s.biziWidth, 0);
}

TEST_F(RecordFiles, RemovedFeatureReadsBackAsTheEmptyImage) {
    put("ziyuan", "000.mmp");
    put("bizi", "000.mmp"); // the nose's default image
    Slots s;
    // Both features hold the empty image, which lives in ziyuan.
    s.faxingname = app.emptyImage();
    s.biziname = app.emptyImage();
    IniDocument doc = IniDocument::fromBytes({});
    writeRecord(doc, "hx1", s, FileValues::NameOnly);
    // The empty image is written by its name only, like any other file.
    EXPECT_EQ(doc.get("hx1", "faxingname"), "000.mmp");

    const Slots back = readRecord(doc, "hx1", FileValues::NameOnly, app, true);
    // faxingw has no 000.mmp, so the name falls back to the empty image in ziyuan.
    EXPECT_EQ(back.faxingname, app.emptyImage());
    EXPECT_EQ(back.biziname, app.file("bizi", "000.mmp")); // a folder's own file wins
    EXPECT_EQ(back.maoziname, app.folder("maozi"));        // no name: the folder itself
}

TEST_F(RecordFiles, FullPathThatNoLongerExistsFallsBackToThisInstallation) {
    put("faxing", "ze01.mmp");
    put("faxingw", "zw02.mmp");
    put("ziyuan", "000.mmp");
    put("lianxing", "000.mmp"); // the category default must not replace the empty image
    put("bizi", "c01.mmp");
    put("zuixingw", "cm03.mmp");
    put("huzi", "y01.mmp");
    put("xianglian", "x01.mmp");

    struct Case {
        std::string key;
        std::string Slots::*field;
        std::string stored, expected;
    };
    // Each stored path is looked up in this installation by its last folder name and file name,
    // with backslashes also taken as separators. A path found nowhere is kept as written, and an
    // empty value stays empty.
    const std::vector<Case> cases = {
        {"faxingname", &Slots::faxingname, "/old/kesmori/faxing/ze01.mmp",
         app.file("faxing", "ze01.mmp")},
        {"lianxingname", &Slots::lianxingname, "/old/kesmori/ziyuan/000.mmp",
         app.file("ziyuan", "000.mmp")},
        {"meimaoxingname", &Slots::meimaoxingname, "/old/kesmori/meimao/none.mmp",
         "/old/kesmori/meimao/none.mmp"},
        {"yjzname", &Slots::yjzname, "", ""},
        {"biziname", &Slots::biziname, R"(C:\hx\bizi\c01.mmp)", app.file("bizi", "c01.mmp")},
        // a folder that is not this category's: the category's own folders are tried next
        {"zuixingname", &Slots::zuixingname, "/elsewhere/cm03.mmp",
         app.file("zuixingw", "cm03.mmp")},
        {"huziname", &Slots::huziname, "/old/kesmori/../y01.mmp", app.file("huzi", "y01.mmp")},
        {"fuzhuangname", &Slots::fuzhuangname, app.file("faxingw", "zw02.mmp"),
         app.file("faxingw", "zw02.mmp")},
        // this installation's own path to a file since removed stays, to be reported when
        // drawn, rather than turning into the namesake in another folder
        {"xianglianname", &Slots::xianglianname, app.file("faxingw", "x01.mmp"),
         app.file("faxingw", "x01.mmp")},
        // ".." leads out of this installation: looked for like any foreign path
        {"maoziname", &Slots::maoziname, app.root() + "/faxing/../../other/faxing/ze01.mmp",
         app.file("faxing", "ze01.mmp")},
    };
    IniDocument doc = IniDocument::fromBytes({});
    for (const Case& c : cases)
        doc.set("hx", c.key, c.stored);
    // A FullPath read with no sex argument.
    const Slots s = readRecord(doc, "hx", FileValues::FullPath, app);
    for (const Case& c : cases)
        EXPECT_EQ(s.*(c.field), c.expected) << c.key;
}

// These exact spellings are what the store writes for woman, and a slot read takes only "True" as
// a woman.
TEST(Record, WomanText) {
    EXPECT_EQ(womanText(true), "True");
    EXPECT_EQ(womanText(false), "False");
}

} // namespace
} // namespace km
