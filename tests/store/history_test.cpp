/*
 * Tests History, which saves slot records as numbered files huifuN.ini in the temp folder and
 * moves a position across them for undo and redo. The results are Disabled when the action is off,
 * Stopped when the position cannot move or a file is lost, and Restored when the slots were
 * replaced. The fixture creates the application folders before it builds AppFolder. The tests
 * cover the file format, walking up and down, cutting off a branch, stale files from an earlier
 * run, falling back to this installation's images, lost files, write failures and clean-up at
 * exit.
 */
#include "store/history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dirlist.h"
#include "platform/ini.h"
#include "store/record.h"
#include "support/fixtures.h"

namespace km {
namespace {

using test::TempDir;
using Step = History::Step;

class HistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::makeAppFolders(dir.path());
        app = AppFolder(dir.path());
    }
    // Snapshot states told apart by a path and a number.
    static Slots state(int n) {
        // For example, state(12) names /lib/bizi/b12.mmp with biziWidth 12 and fuzhuangtop -1012,
        // so a negative number also goes through the file.
        Slots s;
        s.biziname = "/lib/bizi/b" + std::to_string(n) + ".mmp";
        s.biziWidth = std::int16_t(n);
        s.fuzhuangtop = std::int16_t(-1000 - n);
        return s;
    }
    // Saves from..to inclusive, and each save must succeed. A failed ASSERT ends only this helper,
    // not the test that called it.
    void snapshots(History& h, int from, int to) {
        for (int n = from; n <= to; ++n)
            ASSERT_TRUE(h.huifu_baochun(state(n)));
    }
    TempDir dir;
    AppFolder app;
};

// With no snapshot yet, both directions are Disabled and the slots passed in stay as they were.
TEST_F(HistoryTest, NothingWorksBeforeTheFirstSnapshot) {
    History h(app);
    Slots s = state(9);
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.undo(s), Step::Disabled);
    EXPECT_EQ(h.redo(s), Step::Disabled);
    EXPECT_EQ(h.position(), 0);
    EXPECT_EQ(s, state(9));
}

// The file starts with the [hx12] header and an empty faxingname, because state() leaves
// faxingname unset. It has one section and no "woman" key.
TEST_F(HistoryTest, SnapshotFileHoldsTheRecordWithoutWoman) {
    History h(app);
    snapshots(h, 1, 12);
    EXPECT_EQ(h.snapshotPath(12), app.file("temp", "huifu12.ini"));
    const std::string bytes = test::readFileBytes(h.snapshotPath(12));
    ASSERT_EQ(bytes.rfind("[hx12]\r\nfaxingname=\r\n", 0), 0u);
    EXPECT_EQ(bytes.find("woman"), std::string::npos);
    EXPECT_EQ(bytes.find('['), bytes.rfind('[')); // one section
    EXPECT_NE(bytes.find("\r\nbiziname=/lib/bizi/b12.mmp\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nfuzhuangtop=-1012\r\n"), std::string::npos);
    int lines = 0;
    // Counts CRLF pairs: the header line plus one line per key.
    for (std::size_t p = bytes.find("\r\n"); p != std::string::npos; p = bytes.find("\r\n", p + 1))
        ++lines;
    EXPECT_EQ(lines, 63); // header + 62 keys
}

// Undo at position 1 moves to 0 and returns Stopped without touching the slots, so changes made by
// a slider since the snapshot survive. Redo then restores state 1.
TEST_F(HistoryTest, UndoFromTheFirstSnapshotRestoresNothing) {
    History h(app);
    snapshots(h, 1, 1);
    EXPECT_TRUE(h.canUndo());
    EXPECT_FALSE(h.canRedo());

    Slots s = state(7); // changed by a slider since the snapshot
    EXPECT_EQ(h.undo(s), Step::Stopped);
    EXPECT_EQ(h.position(), 0);
    EXPECT_FALSE(h.canUndo());
    EXPECT_TRUE(h.canRedo());
    EXPECT_EQ(s, state(7));

    EXPECT_EQ(h.redo(s), Step::Restored);
    EXPECT_EQ(h.position(), 1);
    EXPECT_EQ(s, state(1));
    EXPECT_TRUE(h.canUndo());
    EXPECT_TRUE(h.canRedo());
}

// Walks down from 3 and back up. Reaching 1 by undo turns undo off, so a third undo is Disabled.
// At the top, the first redo returns Stopped and turns redo off, and the next one is Disabled. top
// stays 3 throughout.
TEST_F(HistoryTest, WalkDownAndUpThreeSnapshots) {
    History h(app);
    snapshots(h, 1, 3);
    struct Row {
        bool undo;
        Step step;
        int position;
        int restored; // state number the slots hold afterwards
        bool canUndo, canRedo;
    };
    const std::vector<Row> walk = {
        {true, Step::Restored, 2, 2, true, true},   {true, Step::Restored, 1, 1, false, true},
        {true, Step::Disabled, 1, 1, false, true},  {false, Step::Restored, 2, 2, true, true},
        {false, Step::Restored, 3, 3, true, true},  {false, Step::Stopped, 3, 3, true, false},
        {false, Step::Disabled, 3, 3, true, false},
    };
    Slots s = state(3);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const Row& r = walk[i];
        EXPECT_EQ(r.undo ? h.undo(s) : h.redo(s), r.step) << "row " << i;
        EXPECT_EQ(h.position(), r.position) << "row " << i;
        EXPECT_EQ(h.top(), 3) << "row " << i;
        EXPECT_EQ(s, state(r.restored)) << "row " << i;
        EXPECT_EQ(h.canUndo(), r.canUndo) << "row " << i;
        EXPECT_EQ(h.canRedo(), r.canRedo) << "row " << i;
    }
}

// Three undos from 5 leave the position at 2. The new snapshot then overwrites file 3, and top
// drops to 3, so files 4 and 5 can no longer be reached.
TEST_F(HistoryTest, NewSnapshotAfterUndoCutsTheOldBranch) {
    History h(app);
    snapshots(h, 1, 5);
    Slots s;
    ASSERT_EQ(h.undo(s), Step::Restored);
    ASSERT_EQ(h.undo(s), Step::Restored);
    ASSERT_EQ(h.undo(s), Step::Restored);
    ASSERT_EQ(h.position(), 2);

    ASSERT_TRUE(h.huifu_baochun(state(30)));
    EXPECT_EQ(h.position(), 3);
    EXPECT_EQ(h.top(), 3);
    EXPECT_TRUE(h.canRedo()); // left enabled; the next redo only disables it
    Slots restored;
    ASSERT_TRUE(h.restore(3, restored));
    EXPECT_EQ(restored, state(30));

    s = state(30);
    EXPECT_EQ(h.redo(s), Step::Stopped);
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.position(), 3);
    EXPECT_EQ(s, state(30));
    // snapshots 4 and 5 are still on disk but out of reach
    EXPECT_TRUE(fileExists(h.snapshotPath(5)));
    EXPECT_EQ(h.redo(s), Step::Disabled);
}

// An earlier run left huifu1.ini with an extra key and a second section, plus a huifu2.ini.
// Snapshot 1 must replace huifu1.ini byte for byte with what writeRecord produces for hx1 with
// full paths.
TEST_F(HistoryTest, FilesLeftByAnEarlierRunAreReplacedWhole) {
    test::writeFileBytes(app.file("temp", "huifu1.ini"),
                         "[hx1]\r\nstale=1\r\nbiziname=/old/b.mmp\r\n[hx9]\r\nx=1\r\n");
    test::writeFileBytes(app.file("temp", "huifu2.ini"), "[hx2]\r\nbiziWidth=77\r\n");
    History h(app);
    snapshots(h, 1, 1);

    IniDocument fresh = IniDocument::fromBytes({});
    writeRecord(fresh, "hx1", state(1), FileValues::FullPath);
    EXPECT_EQ(test::readFileBytes(h.snapshotPath(1)), fresh.toBytes());

    // above T the old file is never read
    Slots s = state(1);
    // top is 1, so redo is off and huifu2.ini is never read.
    EXPECT_EQ(h.redo(s), Step::Disabled);
    EXPECT_EQ(s, state(1));
}

// state(1) names a path that does not exist. On restore, the file name b1.mmp is found in this
// installation's bizi folder, and the other fields come from the snapshot.
TEST_F(HistoryTest, RestoreFallsBackToThisInstallation) {
    test::writeSolidMmp(app.file("bizi", "b1.mmp"), 1, 1, makePixel(1, 2, 3));
    History h(app);
    snapshots(h, 1, 2); // state(1) names /lib/bizi/b1.mmp, which does not exist
    Slots s;
    ASSERT_EQ(h.undo(s), Step::Restored);
    EXPECT_EQ(s.biziname, app.file("bizi", "b1.mmp"));
    EXPECT_EQ(s.biziWidth, 1);
}

// With file 2 deleted, undo from 3 returns Stopped and fills in the error. Position, slots and
// canUndo stay as they were.
TEST_F(HistoryTest, LostSnapshotLeavesSlotsAndPosition) {
    History h(app);
    snapshots(h, 1, 3);
    std::filesystem::remove(h.snapshotPath(2));
    Slots s = state(3);
    std::string error;
    EXPECT_EQ(h.undo(s, &error), Step::Stopped);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(h.position(), 3);
    EXPECT_EQ(s, state(3));
    EXPECT_TRUE(h.canUndo());
    EXPECT_FALSE(h.canRedo());

    // redo onto a lost snapshot is refused the same way
    ASSERT_TRUE(h.huifu_baochun(state(4)));
    Slots t;
    ASSERT_EQ(h.undo(t), Step::Restored);
    std::filesystem::remove(h.snapshotPath(4));
    error.clear();
    EXPECT_EQ(h.redo(t, &error), Step::Stopped);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(h.position(), 3);
    EXPECT_EQ(t, state(3));
}

// The temp folder is removed before History is built; the first snapshot must create it again.
TEST_F(HistoryTest, MissingTemporaryFolderIsCreated) {
    std::filesystem::remove_all(app.tempFolder());
    History h(app);
    snapshots(h, 1, 1);
    EXPECT_TRUE(fileExists(h.snapshotPath(1)));
}

// A folder stands where file 3 should go, so the save returns a failed status. Position and top
// stay at 2, and undo still reaches state 1.
TEST_F(HistoryTest, FailedSnapshotWriteKeepsTheHistory) {
    History h(app);
    snapshots(h, 1, 2);
    // A folder in the place of the next snapshot file makes its write fail.
    ASSERT_TRUE(ensureFolder(h.snapshotPath(3)));
    EXPECT_FALSE(h.huifu_baochun(state(3)).ok());
    EXPECT_EQ(h.position(), 2);
    EXPECT_EQ(h.top(), 2);
    Slots s;
    EXPECT_EQ(h.undo(s), Step::Restored);
    EXPECT_EQ(s, state(1));
}

// Three snapshots plus 1.bmp make 4 files deleted. The subfolder and its file are kept, and a
// second call finds nothing to delete.
TEST_F(HistoryTest, ExitCleanUpDeletesFilesButNotSubfolders) {
    History h(app);
    snapshots(h, 1, 3);
    test::writeFileBytes(app.file("temp", "1.bmp"), "x");
    test::writeFileBytes(app.file("temp", "keep/inner.txt"), "y");
    EXPECT_EQ(h.deleteTemporaryFiles(), 4);
    EXPECT_EQ(listFiles(app.tempFolder()), std::vector<std::string>{});
    EXPECT_TRUE(folderExists(app.file("temp", "keep")));
    EXPECT_TRUE(fileExists(app.file("temp", "keep/inner.txt")));
    EXPECT_EQ(h.deleteTemporaryFiles(), 0);
}

} // namespace
} // namespace km
