// Saves killed at every step: a child process saves and ends itself at step k of the file
// layer; what the next run loads must be wholly the old or wholly the new portrait.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/file_io.h"
#include "store/interrupted_saves.h"
#include "store/portrait_store.h"
#include "support/fixtures.h"

namespace km {
namespace {

constexpr int kKilledExit = 77;
int killAt = 0;
int stepsSeen = 0;

void killAtStep(const std::string&) {
    if (++stepsSeen == killAt)
        _exit(kKilledExit);
}

// Runs save in a child that ends at step k; true when it ended there, false when the save
// finished before step k.
bool saveKilledAt(int k, const std::function<Status()>& save) {
    const pid_t child = fork();
    if (child == 0) {
        killAt = k;
        stepsSeen = 0;
        setFileStepHookForTesting(killAtStep);
        _exit(save().ok() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_TRUE(code == 0 || code == kKilledExit) << "the save failed at step " << k;
    return code == kKilledExit;
}

struct Loaded {
    Slots slots;
    Raster rgb, alpha;
    std::string preview; // the template's canvas preview file, when there is one
    bool operator==(const Loaded&) const = default;
};

bool hasTemporaryFiles(const std::string& folder) {
    for (const std::string& name : listFiles(folder))
        if (name.find(kTempFileMarker) != std::string::npos)
            return true;
    return false;
}

class InterruptedSave : public ::testing::Test {
  protected:
    void SetUp() override {
        test::makeAppFolders(dir.path());
        app = AppFolder(dir.path());
        for (const char* name : {"ze01.mmp", "zm02.mmp"})
            test::writeSolidMmp(app.file("faxing", name), 1, 1, makePixel(1, 2, 3));
        oldCanvas = newCanvas = Canvas::atLoad();
        oldPortrait.slots.faxingname = app.file("faxing", "ze01.mmp");
        oldPortrait.slots.biziWidth = 11;
        mark(oldCanvas, makePixel(200, 10, 30), 180);
        newPortrait.slots.faxingname = app.file("faxing", "zm02.mmp");
        newPortrait.slots.biziWidth = -22;
        mark(newCanvas, makePixel(5, 250, 60), 90);
    }
    // A mark and a canvas pixel of its own, so each file of the group tells old from new.
    static void mark(Canvas& c, Pixel colour, int red) {
        c.PicRGB.persistent.set(10, 20, colour);
        c.PicA.persistent.set(10, 20, makePixel(red, 0, 0));
        c.Pichuaban.persistent.set(3, 4, colour);
    }

    // Kills the save at every step in turn; each time, what loads after the start-up clean-up
    // must equal the old or the new portrait, and no temporary file may stay.
    void killAtEveryStep(const std::function<Status(const Portrait&, const Canvas&)>& save,
                         const std::function<Loaded()>& load, const std::string& folder) {
        ASSERT_TRUE(save(newPortrait, newCanvas).ok());
        const Loaded wantNew = load();
        ASSERT_TRUE(save(oldPortrait, oldCanvas).ok());
        const Loaded wantOld = load();
        ASSERT_FALSE(wantOld == wantNew);

        bool sawOld = false, sawNew = false;
        for (int k = 1;; ++k) {
            ASSERT_TRUE(save(oldPortrait, oldCanvas).ok()) << k;
            const bool killed = saveKilledAt(k, [&] { return save(newPortrait, newCanvas); });
            // What the next run finds before its start-up clean-up: loading alone finishes a
            // committed group.
            const Loaded first = load();
            recoverInterruptedSaves(app);
            EXPECT_FALSE(hasTemporaryFiles(folder)) << "after a kill at step " << k;
            const Loaded after = load();
            const bool isOld = after == wantOld, isNew = after == wantNew;
            EXPECT_TRUE(isOld || isNew) << "mixed portrait after a kill at step " << k;
            EXPECT_TRUE(first == after) << "clean-up changed the portrait after step " << k;
            // Once a kill leaves the new portrait, every later one does too.
            EXPECT_FALSE(sawNew && isOld) << k;
            sawOld |= isOld;
            sawNew |= isNew;
            if (!killed)
                break;
        }
        EXPECT_TRUE(sawOld);
        EXPECT_TRUE(sawNew);
    }

    test::TempDir dir;
    AppFolder app;
    Portrait oldPortrait, newPortrait;
    Canvas oldCanvas, newCanvas;
};

TEST_F(InterruptedSave, QuickSlotLoadsWhollyOldOrWhollyNew) {
    killAtEveryStep(
        [&](const Portrait& p, const Canvas& c) { return writeQuickSlot(app, "hx3", p, c); },
        [&] {
            Portrait p;
            Canvas c = Canvas::atLoad();
            std::string warning;
            EXPECT_TRUE(readQuickSlot(app, "hx3", p, c, warning).ok());
            EXPECT_EQ(warning, "");
            return Loaded{p.slots, c.PicRGB.persistent, c.PicA.persistent, {}};
        },
        app.folder("ziyuan"));
}

TEST_F(InterruptedSave, TemplateLoadsWhollyOldOrWhollyNew) {
    const std::string path = app.file("user", "witness.mb");
    killAtEveryStep(
        [&](const Portrait& p, const Canvas& c) { return writeTemplateFile(path, p, c); },
        [&] {
            Portrait p;
            Canvas c = Canvas::atLoad();
            std::string warning;
            EXPECT_TRUE(readTemplateFile(app, path, p, c, warning).ok());
            EXPECT_EQ(warning, "");
            return Loaded{p.slots, c.PicRGB.persistent, c.PicA.persistent,
                          test::readFileBytes(path + "t")};
        },
        app.folder("user"));
}

// Temporary files of a save that never reached its commit are removed at start; other files,
// even with similar names, stay.
TEST(RecoverInterruptedSaves, RemovesOnlyLeftoversOfEndedProcesses) {
    test::TempDir dir;
    test::makeAppFolders(dir.path());
    const AppFolder app(dir.path());
    // A process number that is certainly not running: a child that has ended.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string dead = std::to_string(ended);
    const std::string live = std::to_string(getppid()); // the test runner's parent
    struct File {
        std::string folder, name;
        bool removed;
    };
    const File files[] = {
        {"ziyuan", "qelvix.ini.tmp-" + dead + "-3", true},
        {"ziyuan", "hx1.mmp.tmp-" + dead + "-1", true},
        {"hx", "hx1.bmp.tmp-" + dead + "-12", true},
        {"user", "a.mbt.tmp-" + dead + "-2", true},
        {"xtmb", "b.mb.tmp-" + dead + "-9", true},
        {"temp", "huifu3.ini.tmp-" + dead + "-4", true},
        {"ziyuan", "qelvix.ini.tmp-" + live + "-3", false}, // a save still running
        {"user", "notes.tmp-final.txt", false},
        {"user", "a.mb", false},
        {"temp", "huifu1.ini", false},
    };
    for (const File& f : files)
        test::writeFileBytes(app.file(f.folder, f.name), "x");
    recoverInterruptedSaves(app);
    for (const File& f : files)
        EXPECT_EQ(fileExists(app.file(f.folder, f.name)), !f.removed) << f.folder << "/" << f.name;
}

} // namespace
} // namespace km
