/*
 * Checks two steps of crash recovery. lastCrashSnapshot picks the snapshot file in the temp folder
 * that was written last, judged by modification time, with the higher number breaking ties; it
 * ignores other names and names with a leading zero, and it matches letter case as directory
 * listings do. recoverFromCrash rebuilds the slots, the canvas and the undo history from that
 * snapshot, or leaves everything as it was when the file cannot be read. Each test builds its own
 * temporary application folder with the shared fixtures.
 */
#include "store/crash_recovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "compose/studio.h"
#include "platform/dirlist.h"
#include "support/fixtures.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Each case gives its files ages relative to one clock reading, so the expected winner depends on
// write order and not on the numbers in the names; 0 means no snapshot was found.
TEST(LastCrashSnapshot, TheSnapshotWrittenLast) {
    struct File {
        std::string name;
        int age; // seconds before now
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        int want;
    };
    const Case cases[] = {
        {"clean exit: nothing left", {}, 0},
        {"other files only", {{"zs1.bmp", 1}, {"huifu.ini", 1}, {"huifux.ini", 1}}, 0},
        {"three steps", {{"huifu1.ini", 30}, {"huifu2.ini", 20}, {"huifu3.ini", 10}}, 3},
        // Undo to 1 and a new step rewrote 2; 3 is left from the branch that was cut off.
        {"after an undo", {{"huifu1.ini", 30}, {"huifu3.ini", 20}, {"huifu2.ini", 10}}, 2},
        {"equally new: the higher number", {{"huifu7.ini", 5}, {"huifu12.ini", 5}}, 12},
        {"names with a leading zero are not snapshots", {{"huifu1.ini", 9}, {"huifu02.ini", 1}}, 1},
        {"letter case as listings match", {{"HUIFU4.INI", 3}, {"huifu1.ini", 9}}, 4},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so files from one case cannot affect the next.
        test::TempDir dir;
        test::makeAppFolders(dir.path());
        const AppFolder app(dir.path());
        const auto now = fs::file_time_type::clock::now();
        for (const File& f : c.files) {
            test::writeFileBytes(app.file("temp", f.name), "[hx1]\r\n");
            // Setting the time explicitly makes the order certain. In "after an undo", huifu2.ini
            // is 10 s old and huifu3.ini is 20 s old, so the result is 2 even though 3 exists.
            fs::last_write_time(app.file("temp", f.name), now - std::chrono::seconds(f.age));
        }
        EXPECT_EQ(lastCrashSnapshot(app), c.want) << c.name;
    }
}

// A run takes three steps and crashes; the next run brings back the last portrait and can undo
// along the crashed run's history.
TEST(RecoverFromCrash, LastPortraitWithItsHistory) {
    test::TempDir dir;
    test::makeAppFolders(dir.path());
    const AppFolder app(dir.path());
    // The three nose images differ in red (0, 40, 80), so each step's composed canvas differs from
    // the others.
    const char* noses[] = {"c01.mmp", "c02.mmp", "c03.mmp"};
    for (int i = 0; i < 3; ++i)
        test::writeSolidMmp(app.file("bizi", noses[i]), 6, 6, makePixel(40 * i, 90, 200));
    test::writeSolidMmp(app.file("faxing", "zm01.mmp"), 8, 8, makePixel(10, 10, 10));

    std::vector<Slots> steps;
    std::vector<Raster> canvases;
    {
        // The crashed Studio lives only inside this block, and its destructor runs without any
        // exit clean-up, so snapshots 1 to 3 stay on disk.
        Studio crashed(app, std::make_unique<SeededRandom>(1));
        crashed.portrait().slots.faxingname = app.file("faxing", "zm01.mmp");
        for (int i = 0; i < 3; ++i) {
            crashed.portrait().slots.biziname = app.file("bizi", noses[i]);
            crashed.portrait().slots.bizitop = std::int16_t(i * 5);
            // Each pass recomposes before taking the snapshot, so snapshot i + 1 matches steps[i]
            // and canvases[i].
            crashed.recompose();
            ASSERT_TRUE(crashed.huifu_baochun());
            steps.push_back(crashed.portrait().slots);
            canvases.push_back(crashed.canvas().Pichuaban.persistent);
        }
        // No exit clean-up: the run ends as a crash would end it.
    }

    // A second Studio with a different seed stands in for the next run of the program.
    Studio next(app, std::make_unique<SeededRandom>(2));
    const int last = lastCrashSnapshot(app);
    ASSERT_EQ(last, 3);
    ASSERT_TRUE(next.recoverFromCrash(last));
    EXPECT_EQ(next.portrait().slots, steps[2]);
    EXPECT_EQ(next.canvas().Pichuaban.persistent, canvases[2]);
    // Recovery puts position and top both at 3, so undo is possible and redo is not.
    EXPECT_EQ(next.history().position(), 3);
    EXPECT_EQ(next.history().top(), 3);
    EXPECT_TRUE(next.history().canUndo());
    EXPECT_FALSE(next.history().canRedo());

    // One undo goes to snapshot 2, which restores both steps[1] and its canvas.
    ASSERT_EQ(next.undo(), History::Step::Restored);
    EXPECT_EQ(next.portrait().slots, steps[1]);
    EXPECT_EQ(next.canvas().Pichuaban.persistent, canvases[1]);
    ASSERT_EQ(next.redo(), History::Step::Restored);
    EXPECT_EQ(next.portrait().slots, steps[2]);
    // A new step goes on from there.
    ASSERT_TRUE(next.huifu_baochun());
    // The new snapshot goes on from position 3, so the position becomes 4.
    EXPECT_EQ(next.history().position(), 4);
}

// The file holds a section other than the one snapshot 2 needs. Recovery must fail, leave bizitop
// at 9, keep an empty history and queue a message for the user.
TEST(RecoverFromCrash, UnreadableSnapshotChangesNothing) {
    test::TempDir dir;
    test::makeAppFolders(dir.path());
    const AppFolder app(dir.path());
    test::writeFileBytes(app.file("temp", "huifu2.ini"), "[other]\r\n");
    Studio s(app, std::make_unique<SeededRandom>(2));
    s.portrait().slots.bizitop = 9;
    EXPECT_FALSE(s.recoverFromCrash(2));
    EXPECT_EQ(s.portrait().slots.bizitop, 9);
    EXPECT_EQ(s.history().position(), 0);
    EXPECT_FALSE(s.history().canUndo());
    EXPECT_FALSE(s.takeMessages().empty());
}

} // namespace
} // namespace km
