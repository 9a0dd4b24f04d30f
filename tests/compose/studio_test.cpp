/*
 * Drives a Studio, which owns a Portrait, its canvas layers and an undo History, against a tiny
 * library that Fixture writes. The tests fix the state right after construction and the background
 * gradient. They check which operations write an undo snapshot to temp/huifuN.ini, and how filter
 * letters and keep flags shape randomFace. They check that sketch mode survives random faces and
 * undo, what undo and redo restore, and that gb empties only the files directly inside the
 * temporary folder.
 */
#include <gtest/gtest.h>

#include "compose/studio.h"
#include "platform/dirlist.h"
#include "platform/ini.h"
#include "support/fixtures.h"

namespace km {
namespace {

// A tiny library: one image per face category, so every random choice finds a file.
struct Fixture {
    test::TempDir dir;
    // Members are destroyed in reverse order, so the Studio goes before the folder it reads is
    // removed.
    std::unique_ptr<Studio> studio;
    Fixture() {
        test::makeAppFolders(dir.path());
        for (const char* f :
             {"faxing/zm01.mmp", "lianxing/oe01.mmp", "meimao/sn01.mmp", "yanjin/ce01.mmp",
              "bizi/c01.mmp", "bizi/p01.mmp", "huzi/y01.mmp", "zuixing/ce01.mmp"})
            test::writeSolidMmp(dir.file(f), 4, 4, makePixel(60, 60, 60, 255));
        // The Studio owns a SeededRandom with a fixed seed, so each run draws the same sequence.
        studio = std::make_unique<Studio>(AppFolder(dir.path()), std::make_unique<SeededRandom>(7));
    }
};

// Right after construction the eyes and brows are paired, the portrait is a man's, sketch is off,
// the slots are empty and nothing is kept. The offscreen canvas equals the gradient, and history
// is at 0.
TEST(Studio, StateAtLoad) {
    Fixture f;
    const Portrait& p = f.studio->portrait();
    EXPECT_TRUE(p.yjBoth);
    EXPECT_TRUE(p.mmBoth);
    EXPECT_FALSE(p.woman);
    EXPECT_FALSE(p.sketchMode);
    EXPECT_EQ(p.slots, Slots{});
    for (bool k : p.keep)
        EXPECT_FALSE(k);
    EXPECT_EQ(f.studio->canvas().offscreen, backgroundGradient());
    EXPECT_EQ(f.studio->history().position(), 0);
}

// Coordinates run to 379 across and 479 down. The top row is the blue colour end to end, rows from
// 194 down are white, and at row 100 red is still below 255.
TEST(Studio, BackgroundGradientRunsFromSteelBlueToWhite) {
    const Raster bg = backgroundGradient();
    EXPECT_EQ(bg.at(0, 0), makePixel(119, 163, 196));
    EXPECT_EQ(bg.at(379, 0), makePixel(119, 163, 196));
    EXPECT_EQ(bg.at(10, 194), makePixel(255, 255, 255));
    EXPECT_EQ(bg.at(10, 479), makePixel(255, 255, 255));
    EXPECT_LT(pixelR(bg.at(10, 100)), 255);
    for (int y = 1; y < 195; ++y) // never darker further down
        EXPECT_GE(pixelR(bg.at(0, y)), pixelR(bg.at(0, y - 1)));
}

// huaban_hecheng1 only recomposes, so history stays at 0 and no snapshot file appears. bizi_bh
// redraws: it moves history to 1 and writes temp/huifu1.ini, whose section hx1 holds the nose just
// chosen.
TEST(Studio, RedrawTakesASnapshotButRecompositionDoesNot) {
    Fixture f;
    f.studio->huaban_hecheng1();
    EXPECT_EQ(f.studio->history().position(), 0);
    EXPECT_FALSE(fileExists(f.dir.file("temp/huifu1.ini")));
    ASSERT_TRUE(f.studio->bizi_bh());
    EXPECT_EQ(f.studio->history().position(), 1);
    EXPECT_TRUE(fileExists(f.dir.file("temp/huifu1.ini")));
    EXPECT_EQ(iniRead(f.dir.file("temp/huifu1.ini"), "hx1", "biziname"),
              f.studio->portrait().slots.biziname);
}

// Of the two noses only p01 carries the p letter, so every automatic face must pick it, and the
// five ticks leave history at 5.
TEST(Studio, FilterLetterSteersAutomaticFaces) {
    Fixture f;
    f.studio->portrait().filters.biziFilter1 = "p";
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(f.studio->randomFace());
        EXPECT_EQ(fileNamePart(f.studio->portrait().slots.biziname), "p01.mmp");
    }
    EXPECT_EQ(f.studio->history().position(), 5);
}

// With every part kept the slots stay as they were, yet the tick still moves history by one.
TEST(Studio, AllKeptStillTakesASnapshotPerTick) {
    Fixture f;
    f.studio->portrait().keep.fill(true);
    f.studio->portrait().slots.biziname = f.dir.file("bizi/c01.mmp");
    const Slots before = f.studio->portrait().slots;
    ASSERT_TRUE(f.studio->randomFace());
    EXPECT_EQ(f.studio->portrait().slots, before);
    EXPECT_EQ(f.studio->history().position(), 1);
}

TEST(Studio, SketchModeIsReappliedAfterRandomFacesAndUndo) {
    Fixture f;
    f.studio->portrait().sketchMode = true;
    ASSERT_TRUE(f.studio->randomFace());
    ASSERT_TRUE(f.studio->randomFace());
    // Samples every seventh pixel in both directions and calls the layer grey when red, green and
    // blue agree at each sample.
    auto isGrey = [](const Raster& r) {
        for (int y = 0; y < r.height(); y += 7)
            for (int x = 0; x < r.width(); x += 7)
                if (pixelR(r.at(x, y)) != pixelG(r.at(x, y)) ||
                    pixelG(r.at(x, y)) != pixelB(r.at(x, y)))
                    return false;
        return true;
    };
    EXPECT_TRUE(isGrey(f.studio->canvas().Pichuaban.persistent));
    // Undo brings back an earlier face, and sketch mode is applied to it again.
    EXPECT_EQ(f.studio->undo(), History::Step::Restored);
    EXPECT_TRUE(isGrey(f.studio->canvas().Pichuaban.persistent));
    f.studio->portrait().sketchMode = false;
    // Turning sketch off takes effect only at the next recomposition.
    f.studio->recompose();
    EXPECT_FALSE(isGrey(f.studio->canvas().Pichuaban.persistent)); // the blue background is back
}

// huifu_baochun saves two states: c01 with width 0, then p01 with width 9. After the second save
// the woman flag is set and PicA is made white.
TEST(Studio, UndoRestoresSlotsAndKeepsWomanAndDecorations) {
    Fixture f;
    Studio& s = *f.studio;
    s.portrait().slots.biziname = f.dir.file("bizi/c01.mmp");
    ASSERT_TRUE(s.huifu_baochun());
    s.portrait().slots.biziname = f.dir.file("bizi/p01.mmp");
    s.portrait().slots.biziWidth = 9;
    ASSERT_TRUE(s.huifu_baochun());
    s.portrait().woman = true;
    s.canvas().PicA.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(255, 255, 255)));
    // Undo returns to the first state's slots, while the woman flag and the white PicA keep their
    // later values.
    EXPECT_EQ(s.undo(), History::Step::Restored);
    EXPECT_EQ(s.portrait().slots.biziname, f.dir.file("bizi/c01.mmp"));
    EXPECT_EQ(s.portrait().slots.biziWidth, 0);
    EXPECT_TRUE(s.portrait().woman);
    EXPECT_EQ(pixelR(s.canvas().PicA.persistent.at(5, 5)), 255);
    // Redo moves forward to the second state, whose width is 9.
    EXPECT_EQ(s.redo(), History::Step::Restored);
    EXPECT_EQ(s.portrait().slots.biziWidth, 9);
}

TEST(Studio, ExitCleanUpEmptiesTheTemporaryFolderOnly) {
    Fixture f;
    ASSERT_TRUE(f.studio->randomFace());
    test::writeFileBytes(f.dir.file("temp/0.bmp"), "x");
    test::writeFileBytes(f.dir.file("temp/sub/keep.txt"), "x");
    // gb returns 2 for the two files directly in temp. The file in a subfolder and the library
    // images stay.
    EXPECT_EQ(f.studio->gb(), 2);
    EXPECT_TRUE(listFiles(f.dir.file("temp")).empty());
    EXPECT_TRUE(fileExists(f.dir.file("temp/sub/keep.txt")));
    EXPECT_TRUE(fileExists(f.dir.file("bizi/c01.mmp")));
}

} // namespace
} // namespace km
