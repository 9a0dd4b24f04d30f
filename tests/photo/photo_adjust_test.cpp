/*
 * Tests the photo operations on a Studio built over a temporary app folder: shifting pixel
 * colours, importing a BMP onto the background layer, mirroring it, applying colour steps, loading
 * the decoration overlay and confirming. Before each test the Photo fixture creates the folders,
 * writes a solid feature file and points the portrait's biziname slot at it, so a recomposition
 * through huaban_hecheng1 has a feature to draw. The tests check which canvas layers change
 * (Picbeijing, Pichuaban, Pichuaban1, PicRGB, offscreen), and check that photo().photoImage
 * follows the background.
 */
#include "photo/photo_adjust.h"

#include <gtest/gtest.h>

#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "support/fixtures.h"

namespace km {
namespace {

// Each test gets a fresh temporary folder and Studio, so no layer or history state carries over
// between tests.
struct Photo : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<Studio> studio;
    void SetUp() override {
        test::makeAppFolders(dir.path());
        // A 4 x 4 opaque grey feature, so a recomposition has something to draw over the
        // photograph.
        test::writeSolidMmp(dir.file("bizi/c01.mmp"), 4, 4, makePixel(60, 60, 60, 255));
        // Seed 7 makes random choices repeatable, and a second Studio built with the same seed can
        // serve as a reference.
        studio = std::make_unique<Studio>(AppFolder(dir.path()), std::make_unique<SeededRandom>(7));
        // Set after construction, so the feature slot names the file just written.
        studio->portrait().slots.biziname = dir.file("bizi/c01.mmp");
    }
    Canvas& canvas() { return studio->canvas(); }
};

// The pixel under test in the middle of a 3 x 3 picture of half-transparent grey (128, 90).
TEST(ShiftColour, EachStepMovesItsChannelsByThreeLevelsPerNotchAndClamps) {
    // v is in notches; in is the middle pixel, out its expected value, and around the expected
    // value of the eight half-transparent grey pixels.
    struct Case {
        ColourStep step;
        int v;
        Pixel in, out, around;
    };
    // Each notch moves the channels by 3 levels. Brightness -15 gives 100 - 45 = 55 and 128 - 45 =
    // 83. CyanRed 5 adds 15 to red only: 128 becomes 143 and 250 clamps to 255. MagentaYellow 4
    // adds 12 to green only.
    const Case cases[] = {
        {ColourStep::Brightness, -15, makePixel(100, 100, 100), makePixel(55, 55, 55),
         makePixel(83, 83, 83)},
        {ColourStep::Brightness, -15, makePixel(20, 100, 44), makePixel(0, 55, 0),
         makePixel(83, 83, 83)},
        {ColourStep::Brightness, 15, makePixel(230, 0, 210), makePixel(255, 45, 255),
         makePixel(173, 173, 173)},
        {ColourStep::CyanRed, 5, makePixel(250, 10, 20), makePixel(255, 10, 20),
         makePixel(143, 128, 128)},
        {ColourStep::CyanRed, -2, makePixel(3, 10, 20), makePixel(0, 10, 20),
         makePixel(122, 128, 128)},
        {ColourStep::MagentaYellow, 4, makePixel(7, 10, 20), makePixel(7, 22, 20),
         makePixel(128, 140, 128)},
        {ColourStep::MagentaYellow, -1, makePixel(7, 2, 20), makePixel(7, 0, 20),
         makePixel(128, 125, 128)},
        {ColourStep::Brightness, 0, makePixel(7, 8, 9, 0), makePixel(7, 8, 9),
         makePixel(128, 128, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << int(c.step) << " v " << c.v);
        // The surrounding pixels start at alpha 90, and the middle of the last case at alpha 0.
        // The expectations use makePixel's opaque default, so shiftColour must leave every pixel
        // at alpha 255.
        Raster r(3, 3, makePixel(128, 128, 128, 90));
        r.set(1, 1, c.in);
        Raster want(3, 3, c.around);
        want.set(1, 1, c.out);
        int lastColumn = 0;
        // The progress callback must report strictly rising columns and end at the width, 3.
        shiftColour(r, c.step, c.v, [&](int column) {
            EXPECT_GT(column, lastColumn);
            lastColumn = column;
        });
        EXPECT_EQ(r, want);
        EXPECT_EQ(lastColumn, 3);
    }
}

// A 640 x 480 BMP: red left half, blue right half.
std::string writeWidePhoto(const test::TempDir& dir) {
    Raster r(640, 480, makePixel(200, 0, 0));
    for (int y = 0; y < 480; ++y)
        for (int x = 320; x < 640; ++x)
            r.set(x, y, makePixel(0, 0, 200));
    const std::string path = dir.file("user/wide.bmp");
    EXPECT_TRUE(writeBmp24(path, r).ok());
    return path;
}

// A 640 x 480 source is scaled to the 380 x 480 background. Source column 320 maps to 320 * 380 /
// 640 = 190, so columns 188 and 191 are checked and the possibly blended seam columns are skipped.
TEST_F(Photo, ImportSqueezesThePhotoOntoTheBackgroundAndTheCanvasOnly) {
    const std::string path = writeWidePhoto(dir);
    const Raster offscreen = canvas().offscreen;
    ASSERT_TRUE(importPhoto(*studio, path).ok());
    const Raster& bg = canvas().Picbeijing.persistent;
    ASSERT_EQ(bg.width(), 380);
    ASSERT_EQ(bg.height(), 480);
    // 640 columns squeezed into 380: the halves meet at x = 190.
    for (int y : {0, 240, 479}) {
        EXPECT_EQ(bg.at(0, y), makePixel(200, 0, 0));
        EXPECT_EQ(bg.at(188, y), makePixel(200, 0, 0));
        EXPECT_EQ(bg.at(191, y), makePixel(0, 0, 200));
        EXPECT_EQ(bg.at(379, y), makePixel(0, 0, 200));
    }
    EXPECT_EQ(canvas().Picbeijing.working, bg);
    EXPECT_EQ(canvas().Pichuaban.persistent, bg);
    EXPECT_EQ(canvas().Pichuaban1.persistent, bg);
    EXPECT_EQ(studio->photo().photoImage, bg);
    // Import must not touch the offscreen raster or add a history entry.
    EXPECT_EQ(canvas().offscreen, offscreen);
    EXPECT_EQ(studio->history().position(), 0);

    // The next recomposition draws the features over the photograph.
    studio->huaban_hecheng1();
    // Pixel (5, 5) is checked after recomposition and must still show the photograph's red.
    EXPECT_EQ(canvas().Pichuaban.persistent.at(5, 5), makePixel(200, 0, 0));
}

TEST_F(Photo, AnUnreadablePhotoChangesNothing) {
    // The bytes start like a JPEG but cannot be decoded, so the import must fail, name the file
    // and leave every layer as it was.
    test::writeFileBytes(dir.file("user/bad.jpg"), "\xFF\xD8\xFF\xE0 not really");
    const Canvas before = canvas();
    const Status s = importPhoto(*studio, dir.file("user/bad.jpg"));
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.message.find("bad.jpg"), std::string::npos) << s.message;
    EXPECT_EQ(canvas().Picbeijing.persistent, before.Picbeijing.persistent);
    EXPECT_EQ(canvas().Pichuaban.persistent, before.Pichuaban.persistent);
    EXPECT_EQ(canvas().Pichuaban1.persistent, before.Pichuaban1.persistent);
    EXPECT_TRUE(studio->photo().photoImage.isNull());
}

TEST_F(Photo, MirrorShowsThePhotoAloneAndTwiceRestoresIt) {
    ASSERT_TRUE(importPhoto(*studio, writeWidePhoto(dir)).ok());
    const Raster original = studio->photo().photoImage;
    // Recomposing first puts the feature on Pichuaban, so the later check shows that mirroring
    // replaces it with the bare photograph.
    studio->huaban_hecheng1(); // features over the photo
    mirrorPhoto(*studio);
    const Raster& bg = canvas().Picbeijing.persistent;
    EXPECT_EQ(bg.at(0, 10), makePixel(0, 0, 200));
    EXPECT_EQ(bg.at(379, 10), makePixel(200, 0, 0));
    // Column x takes source column 379 - x; 189 and 190 are the two columns that meet at the
    // centre.
    for (int x : {0, 100, 189, 190, 379})
        EXPECT_EQ(bg.at(x, 300), original.at(379 - x, 300)) << x;
    EXPECT_EQ(canvas().Pichuaban.persistent, bg); // the bare photograph
    EXPECT_EQ(studio->photo().photoImage, bg);
    // A second mirror must give back the exact original pixels.
    mirrorPhoto(*studio);
    EXPECT_EQ(studio->photo().photoImage, original);
    EXPECT_EQ(canvas().Picbeijing.persistent, original);
}

TEST_F(Photo, ColourStepsAccumulateAndRecompose) {
    ASSERT_TRUE(importPhoto(*studio, writeWidePhoto(dir)).ok());
    // With no feature slot, a recomposition shows only the photograph, so pixel (0, 0) can be
    // compared directly.
    studio->portrait().slots.biziname.clear();
    colourStep(*studio, ColourStep::Brightness, 5);
    colourStep(*studio, ColourStep::Brightness, 5);
    // Each call adds its own steps: 5 + 5 notches are 30 levels, so 200 becomes 230 and 0 becomes
    // 30.
    EXPECT_EQ(canvas().Picbeijing.persistent.at(0, 0), makePixel(230, 30, 30));
    EXPECT_EQ(studio->photo().photoImage, canvas().Picbeijing.persistent);
    // Recomposed: the canvas shows the features over the shifted photograph.
    EXPECT_EQ(canvas().Pichuaban.persistent.at(0, 0), makePixel(230, 30, 30));
    // Back to 0 changes nothing.
    colourStep(*studio, ColourStep::Brightness, 0);
    EXPECT_EQ(canvas().Picbeijing.persistent.at(0, 0), makePixel(230, 30, 30));
}

// A step of 0 leaves the colours as they are but still recomposes. With sketchMode on, the result
// must equal huaban_hecheng1 followed by sumiao on a copy of the same state.
TEST_F(Photo, ColourStepRunsTheSketchWhenTheSketchLookIsOn) {
    ASSERT_TRUE(importPhoto(*studio, writeWidePhoto(dir)).ok());
    colourStep(*studio, ColourStep::CyanRed, 1);
    const Raster colour = canvas().Pichuaban.persistent;
    studio->portrait().sketchMode = true;
    colourStep(*studio, ColourStep::CyanRed, 0);
    // Same seed as the fixture, so any random choices made by sumiao match.
    Studio reference(AppFolder(dir.path()), std::make_unique<SeededRandom>(7));
    reference.portrait() = studio->portrait();
    reference.canvas() = studio->canvas();
    reference.huaban_hecheng1();
    reference.sumiao();
    EXPECT_NE(canvas().Pichuaban.persistent, colour);
    EXPECT_EQ(canvas().Pichuaban.persistent, reference.canvas().Pichuaban.persistent);
}

TEST_F(Photo, OverlayReplacesTheDecorationLayerOrIsReportedMissing) {
    const Raster rgbBefore = canvas().PicRGB.persistent;
    // With baheng/00.mmp absent, the call must fail, name that file and leave PicRGB untouched.
    const Status missing = removeBackgroundAndHair(*studio);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.message.find("00.mmp"), std::string::npos) << missing.message;
    EXPECT_EQ(canvas().PicRGB.persistent, rgbBefore);

    Raster rgb(380, 480, makePixel(10, 20, 30));
    // The alpha picture is black except one white pixel at (7, 9), the only place where the
    // overlay should show.
    Raster alpha(380, 480, makePixel(0, 0, 0));
    alpha.set(7, 9, makePixel(255, 255, 255));
    ASSERT_TRUE(writeBmp24(dir.file("baheng/00.mmp"), rgb).ok());
    // Only the colour picture: still nothing changes.
    EXPECT_FALSE(removeBackgroundAndHair(*studio).ok());
    EXPECT_EQ(canvas().PicRGB.persistent, rgbBefore);
    ASSERT_TRUE(writeBmp24(dir.file("baheng/00p.mmp"), alpha).ok());
    ASSERT_TRUE(removeBackgroundAndHair(*studio).ok());
    EXPECT_EQ(canvas().PicRGB.persistent, rgb);
    EXPECT_EQ(canvas().PicA.persistent, alpha);
    // Recomposed with the overlay: its opaque pixel shows on the canvas.
    EXPECT_EQ(canvas().Pichuaban.persistent.at(7, 9), makePixel(10, 20, 30));
}

// Confirming copies what the canvas shows into the background and hides the ovals.
TEST_F(Photo, ConfirmFixesWhatTheCanvasShowsAndHidesTheOvals) {
    ASSERT_TRUE(importPhoto(*studio, writeWidePhoto(dir)).ok());
    studio->huaban_hecheng1();
    studio->photo().ovalsVisible = true;
    confirmPhoto(*studio);
    EXPECT_EQ(canvas().Picbeijing.persistent, canvas().Pichuaban.persistent);
    EXPECT_FALSE(studio->photo().ovalsVisible);
}

} // namespace
} // namespace km
