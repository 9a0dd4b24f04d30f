/*
 * Tests the portrait file operations through a Studio: saving and opening templates, opening one
 * after the application folder has moved, a missing companion file, unreadable templates,
 * exporting the canvas picture by file extension, refusing saves into a read-only folder, starting
 * a new portrait, and quick-slot saves. The fixture writes solid feature images of distinct sizes
 * and colours, plus an initial template in ziyuan/qelvix.ini that names oe01.mmp and c01.mmp. It
 * then opens a Studio, which loads that template through CHUSHI_MOBAN. composeSomething changes
 * features, offsets and one decoration pixel, so a saved portrait differs from the initial one.
 */
#include "store/portrait_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/ini.h"
#include "platform/picture_file.h"
#include "support/fixtures.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// A small library of distinct solid features, an initial template naming some of them, and a
// portrait composed from others with adjustments and a decoration mark.
struct Files : ::testing::Test {
    // root is a folder inside top rather than top itself, so a test can rename it to another place
    // in the same temporary tree.
    test::TempDir top;
    std::string root;
    std::unique_ptr<Studio> studio;

    void SetUp() override {
        root = top.file("app");
        test::makeAppFolders(root);
        // Sizes and colours differ per feature, so a wrong image would change the composed canvas.
        const struct {
            const char* file;
            int w, h;
            Pixel colour;
        } images[] = {
            {"lianxing/oe01.mmp", 240, 330, makePixel(230, 190, 160)},
            {"faxing/zm01.mmp", 300, 120, makePixel(40, 30, 20)},
            {"bizi/c01.mmp", 40, 50, makePixel(200, 0, 0)},
            {"bizi/p01.mmp", 30, 60, makePixel(0, 200, 0)},
            {"zuixing/ce01.mmp", 60, 20, makePixel(150, 40, 60)},
            {"yanjing/j01.mmp", 180, 40, makePixel(10, 10, 90)},
            {"ziyuan/000.mmp", 1, 1, makePixel(0, 0, 0, 0)},
        };
        for (const auto& i : images)
            test::writeSolidMmp(root + "/" + i.file, i.w, i.h, i.colour);
        // The initial template stores bare file names in the [hx] section, unlike the full paths
        // that composeSomething sets.
        IniDocument doc;
        doc.set("hx", "lianxingname", "oe01.mmp");
        doc.set("hx", "biziname", "c01.mmp");
        ASSERT_TRUE(doc.save(root + "/ziyuan/qelvix.ini"));
        studio = open(root);
    }
    // Each Studio uses seed 3 and must load the initial template without error.
    std::unique_ptr<Studio> open(const std::string& folder) {
        auto s = std::make_unique<Studio>(AppFolder(folder), std::make_unique<SeededRandom>(3));
        EXPECT_TRUE(s->CHUSHI_MOBAN().ok());
        return s;
    }
    // Picks features other than the initial ones, sets three offsets and marks pixel (30, 40) on
    // PicRGB and PicA. recompose then brings Pichuaban up to date, so later comparisons see all of
    // these changes.
    void composeSomething(Studio& s) {
        Slots& slots = s.portrait().slots;
        const AppFolder& app = s.app();
        slots.faxingname = app.file("faxing", "zm01.mmp");
        slots.biziname = app.file("bizi", "p01.mmp");
        slots.zuixingname = app.file("zuixing", "ce01.mmp");
        slots.yanjingname = app.file("yanjing", "j01.mmp");
        slots.biziWidth = 12;
        slots.bizitop = -7;
        slots.yanjingleft = 5;
        s.canvas().PicRGB.persistent.set(30, 40, makePixel(1, 2, 250));
        s.canvas().PicA.persistent.set(30, 40, makePixel(255, 0, 0));
        s.recompose();
    }
};

// ".mb" is added only when the name does not already end in it, ignoring letter case: "a.b"
// becomes "a.b.mb", the bare name "mb" becomes "mb.mb", and an empty path stays empty.
TEST(WithExtension, OnlyANameWithoutItGetsIt) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"/u/a", "/u/a.mb"},     {"/u/a.mb", "/u/a.mb"}, {"/u/a.MB", "/u/a.MB"},
                 {"/u/a.b", "/u/a.b.mb"}, {"/u/mb", "/u/mb.mb"},  {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(withExtension(c.in, ".mb"), c.out) << c.in;
}

// A second Studio opens the saved file and must match the slots and canvas exactly. Opening adds
// one history step, and no message may name the template, since the only notes expected are about
// empty slots.
TEST_F(Files, TemplateSavedAndOpenedGivesTheSameRecordAndCanvas) {
    composeSomething(*studio);
    const Slots saved = studio->portrait().slots;
    const Raster shown = studio->canvas().Pichuaban.persistent;
    const std::string path = root + "/user/face.mb";
    ASSERT_TRUE(saveTemplate(*studio, path).ok());

    auto other = open(root);
    const int before = other->history().position();
    ASSERT_TRUE(openTemplateFile(*other, path).ok());
    EXPECT_EQ(other->portrait().slots, saved);
    EXPECT_EQ(other->canvas().Pichuaban.persistent, shown);
    EXPECT_EQ(other->history().position(), before + 1);
    for (const std::string& m : other->takeMessages()) // the empty slots' notes aside
        EXPECT_EQ(m.find("face.mb"), std::string::npos) << m;
}

// The first Studio is released before the folder is renamed. The template's stored paths must then
// resolve inside the moved folder, and the canvas must come out the same.
TEST_F(Files, TemplateFromAMovedApplicationFolderFindsItsImagesThere) {
    composeSomething(*studio);
    const Raster shown = studio->canvas().Pichuaban.persistent;
    ASSERT_TRUE(saveTemplate(*studio, root + "/user/face.mb").ok());
    studio.reset();
    const std::string moved = top.file("elsewhere");
    fs::rename(root, moved);

    auto other = open(moved);
    ASSERT_TRUE(openTemplateFile(*other, moved + "/user/face.mb").ok());
    EXPECT_EQ(other->portrait().slots.biziname, moved + "/bizi/p01.mmp");
    EXPECT_EQ(other->portrait().slots.yanjingname, moved + "/yanjing/j01.mmp");
    EXPECT_EQ(other->canvas().Pichuaban.persistent, shown);
}

// The template's "p" companion is deleted. Opening still succeeds, with PicA all black at 380 ×
// 480, and the first message names face.mbp.
TEST_F(Files, TemplateMissingACompanionOpensWithAnEmptyLayerAndSaysSo) {
    composeSomething(*studio);
    const std::string path = root + "/user/face.mb";
    ASSERT_TRUE(saveTemplate(*studio, path).ok());
    fs::remove(path + "p");
    auto other = open(root);
    ASSERT_TRUE(openTemplateFile(*other, path).ok());
    EXPECT_EQ(other->canvas().PicA.persistent, Raster(380, 480, makePixel(0, 0, 0)));
    const std::vector<std::string> messages = other->takeMessages();
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.front().find("face.mbp"), std::string::npos) << messages.front();
}

// Both a file of junk bytes and a path that does not exist must fail and leave the slots, canvas
// and history position untouched.
TEST_F(Files, UnreadableTemplateChangesNothing) {
    composeSomething(*studio);
    const Slots slots = studio->portrait().slots;
    const Raster shown = studio->canvas().Pichuaban.persistent;
    const int position = studio->history().position();
    test::writeFileBytes(root + "/user/junk.mb", "\x01\x02 not a template");
    for (const std::string& path : {root + "/user/junk.mb", root + "/user/none.mb"}) {
        EXPECT_FALSE(openTemplateFile(*studio, path).ok()) << path;
        EXPECT_EQ(studio->portrait().slots, slots);
        EXPECT_EQ(studio->canvas().Pichuaban.persistent, shown);
        EXPECT_EQ(studio->history().position(), position);
    }
}

// The format follows the extension regardless of case: only the .bmp file starts with the "BM"
// signature. Reading either file back must give the canvas exactly.
TEST_F(Files, CanvasSavesAsBmpOrPngByItsName) {
    composeSomething(*studio);
    const Raster& shown = studio->canvas().Pichuaban.persistent;
    for (const char* name : {"face.bmp", "face.PNG"}) {
        const std::string path = root + "/user/" + name;
        ASSERT_TRUE(saveCanvasPicture(*studio, path).ok()) << name;
        const std::string bytes = test::readFileBytes(path);
        EXPECT_EQ(bytes.substr(0, 2) == "BM", std::string(name).ends_with(".bmp")) << name;
        Result<Raster> back = readPicture(path);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(*back, shown) << name;
    }
}

// Runs fn in a child process without root's right to write anywhere; returns what it printed.
template <class F> std::string asUnprivileged(F&& fn) {
    // Runs fn in a forked child and returns what it wrote through a pipe. When the child runs as
    // root it first switches to id 65534, setting the group before the user, so the folder
    // permissions are enforced. It returns "child failed" if the child exits with a non-zero code,
    // such as 3 when switching fails.
    int pipeFd[2];
    if (::pipe(pipeFd) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFd[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const std::string out = fn();
        (void)!::write(pipeFd[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    std::string out;
    char buf[512];
    // Reads until end of file, which comes once the child exits. This works because the parent has
    // already closed its own write end.
    for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;)
        out.append(buf, std::size_t(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "child failed";
}

// The four template files (no suffix, t, b and p) and face.bmp hold known old contents before the
// folder is made read-only. top is opened to others, so the unprivileged child can still read the
// image library.
TEST_F(Files, SavesIntoAReadOnlyFolderFailAndLeaveTheOldFilesAsTheyWere) {
    composeSomething(*studio);
    const std::string folder = top.file("readonly");
    fs::create_directory(folder);
    const std::string path = folder + "/face.mb";
    for (const char* tail : {"", "t", "b", "p"})
        test::writeFileBytes(path + tail, std::string("old ") + tail);
    test::writeFileBytes(folder + "/face.bmp", "old picture");
    ::chmod(folder.c_str(), 0555);
    // The child reads the library as anyone may.
    fs::permissions(top.path(), fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::add);

    const std::string messages = asUnprivileged([&] {
        return saveTemplate(*studio, path).message + "\n" +
               saveCanvasPicture(*studio, folder + "/face.bmp").message + "\n";
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_NE(messages.find("face.mb"), std::string::npos) << messages;
    EXPECT_NE(messages.find("face.bmp"), std::string::npos) << messages;
    EXPECT_EQ(messages.find("\n\n"), std::string::npos) << "a save reported success";
    // A refused save must leave every old file byte for byte as it was.
    for (const char* tail : {"", "t", "b", "p"})
        EXPECT_EQ(test::readFileBytes(path + tail), std::string("old ") + tail) << tail;
    EXPECT_EQ(test::readFileBytes(folder + "/face.bmp"), "old picture");
    // Four template files plus face.bmp make 5, so any extra file would be a leftover temporary.
    EXPECT_EQ(listFiles(folder).size(), 5u); // no temporary file left behind
}

// After a snapshot and setting woman, newPortrait makes the canvas surfaces white and PicA black
// and restores the background gradient. It reloads the slots from the initial template (c01 as a
// full path, biziWidth 0) but keeps woman, and the history position is 1.
TEST_F(Files, NewPortraitEmptiesEverySurfaceButKeepsTheHistory) {
    composeSomething(*studio);
    ASSERT_TRUE(studio->huifu_baochun().ok());
    studio->portrait().woman = true;
    const Raster white(380, 480, makePixel(255, 255, 255));
    ASSERT_TRUE(newPortrait(*studio).ok());
    const Canvas& c = studio->canvas();
    EXPECT_EQ(c.Pichuaban.persistent, white);
    EXPECT_EQ(c.Pichuaban1.persistent, white);
    EXPECT_EQ(c.offscreen, white);
    EXPECT_EQ(c.PicA.persistent, Raster(380, 480, makePixel(0, 0, 0)));
    EXPECT_EQ(c.Picbeijing.persistent, backgroundGradient());
    EXPECT_EQ(studio->portrait().slots.biziname, root + "/bizi/c01.mmp");
    EXPECT_EQ(studio->portrait().slots.biziWidth, 0);
    EXPECT_TRUE(studio->portrait().woman);
    EXPECT_EQ(studio->history().position(), 1);
}

// A quick save to slot 4 writes the thumbnail hx4.bmp, which equals the canvas, and stores the
// bare name p01.mmp under [hx4].
TEST_F(Files, QuickSlotWritesTheStoreBeforeTheThumbnail) {
    composeSomething(*studio);
    const std::string thumb = root + "/hx/hx4.bmp";
    ASSERT_TRUE(saveQuickSlot(*studio, 4).ok());
    Result<Raster> shown = readPicture(thumb);
    ASSERT_TRUE(shown.ok());
    EXPECT_EQ(*shown, studio->canvas().Pichuaban.persistent);
    EXPECT_EQ(iniRead(root + "/ziyuan/qelvix.ini", "hx4", "biziname"), "p01.mmp");

    // The store cannot be written: the old thumbnail stays, and the message names the store.
    const std::string oldThumb = test::readFileBytes(thumb);
    studio->portrait().slots.biziname = root + "/bizi/c01.mmp";
    studio->recompose();
    // A folder in place of hx4p.mmp makes the store write fail. The thumbnail and qelvix.ini must
    // keep the earlier save, so the thumbnail is written only after the store succeeds.
    fs::remove(root + "/ziyuan/hx4p.mmp");
    fs::create_directory(root + "/ziyuan/hx4p.mmp");
    const Status failed = saveQuickSlot(*studio, 4);
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.message.find("hx4p.mmp"), std::string::npos) << failed.message;
    EXPECT_EQ(test::readFileBytes(thumb), oldThumb);
    EXPECT_EQ(iniRead(root + "/ziyuan/qelvix.ini", "hx4", "biziname"), "p01.mmp");
    fs::remove(root + "/ziyuan/hx4p.mmp");

    // The thumbnail cannot be written: the store is saved, and the message names the thumbnail.
    fs::remove(thumb);
    // Now the thumbnail is blocked instead. The store is still saved with c01.mmp, but the
    // returned status fails and names hx4.bmp.
    fs::create_directory(thumb);
    const Status noThumb = saveQuickSlot(*studio, 4);
    ASSERT_FALSE(noThumb.ok());
    EXPECT_NE(noThumb.message.find("hx4.bmp"), std::string::npos) << noThumb.message;
    EXPECT_EQ(iniRead(root + "/ziyuan/qelvix.ini", "hx4", "biziname"), "c01.mmp");
}

} // namespace
} // namespace km
