/*
 * Checks the greyscale sketch conversion and the oval skin mask that weights it. sketchPixels
 * turns each pixel grey, with the mask deciding how strongly it departs from white paper. sumiao
 * sketches the mirror canvas into every drawing surface. skinWeight gives the mask's value at a
 * canvas point, and the tests pin that value's extent at several levels, its peak and its
 * smoothness.
 */
#include <gtest/gtest.h>

#include "compose/category.h"
#include "retouch/sketch.h"
#include "retouch/skin_mask.h"

namespace km {
namespace {

// A one-pixel mask with weight m in every channel.
Raster greyMask(int m) {
    return Raster(1, 1, makePixel(m, m, m));
}

// Sketches a single pixel and returns its grey level, checking that the output is grey and opaque.
int sketchOf(Pixel p, int m) {
    Raster out;
    sketchPixels(Raster(1, 1, p), greyMask(m), out);
    EXPECT_EQ(pixelR(out.at(0, 0)), pixelG(out.at(0, 0)));
    EXPECT_EQ(pixelA(out.at(0, 0)), 255);
    return pixelR(out.at(0, 0));
}

TEST(Sketch, WorkedExamples) {
    EXPECT_EQ(sketchOf(makePixel(255, 255, 255), 251), 255); // 302 limited to 255
    EXPECT_EQ(sketchOf(makePixel(0, 0, 0), 251), 14);        // round(13.84)
    // Weight 0 gives white whatever the colour, as the next line confirms.
    EXPECT_EQ(sketchOf(makePixel(0, 0, 0), 0), 255);         // no mask: white paper
    EXPECT_EQ(sketchOf(makePixel(90, 40, 200), 0), 255);
    // grey 100: lum 100, L = 125, H = 255 + round(255 x -130 / 255) = 125 at full weight
    EXPECT_EQ(sketchOf(makePixel(100, 100, 100), 255), 125);
    // weight 128: H = 255 + round(128 x -130 / 255) = 255 - 65 = 190
    EXPECT_EQ(sketchOf(makePixel(100, 100, 100), 128), 190);
}

TEST(Sketch, SumiaoSketchesTheMirrorAndUpdatesEverySurface) {
    Canvas c = Canvas::atLoad();
    // A black mirror makes the expected value the one worked out above: weight 251 on black gives
    // 14.
    c.Pichuaban1.working = Raster(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0));
    c.Pichuaban.working.fill(makePixel(1, 2, 3)); // a stroke that the sketch replaces
    sumiao(c);
    const int m = skinWeight(187, 207);
    EXPECT_EQ(m, 251);
    EXPECT_EQ(c.Pichuaban.persistent.at(187, 207), makePixel(14, 14, 14));
    // The sketch must reach the persistent and working rasters of both surfaces and the offscreen
    // one.
    EXPECT_EQ(c.Pichuaban.persistent, c.Pichuaban.working);
    EXPECT_EQ(c.Pichuaban.persistent, c.Pichuaban1.working);
    EXPECT_EQ(c.Pichuaban.persistent, c.offscreen);
}

// The first and last positions whose weight reaches a level, along row 226 and column 184.
struct Extent {
    int weight;
    int x0, x1; // on row 226
    int y0, y1; // on column 184
};

TEST(SkinMask, MeetsEveryLevel) {
    const Extent levels[] = {
        {250, 181, 190, 191, 228}, {200, 103, 266, 98, 359}, {150, 76, 292, 66, 394},
        {100, 54, 314, 41, 419},   {50, 29, 339, 12, 447},   {20, 9, 359, 0, 468},
        {5, 0, 373, 0, 479},
    };
    for (const Extent& e : levels) {
        int x0 = -1, x1 = -1, y0 = -1, y1 = -1;
        for (int x = 0; x < kCanvasWidth; ++x)
            if (skinWeight(x, 226) >= e.weight) {
                // x0 is set only by the first match, while x1 moves to every later one, so gaps
                // inside the range are not detected.
                if (x0 < 0)
                    x0 = x;
                x1 = x;
            }
        for (int y = 0; y < kCanvasHeight; ++y)
            if (skinWeight(184, y) >= e.weight) {
                if (y0 < 0)
                    y0 = y;
                y1 = y;
            }
        EXPECT_EQ(x0, e.x0) << "weight " << e.weight;
        EXPECT_EQ(x1, e.x1) << "weight " << e.weight;
        EXPECT_EQ(y0, e.y0) << "weight " << e.weight;
        EXPECT_EQ(y1, e.y1) << "weight " << e.weight;
    }
}

TEST(SkinMask, PeaksAt251AndFallsOffSmoothly) {
    int peak = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x)
            peak = std::max(peak, skinWeight(x, y));
    EXPECT_EQ(peak, 251);
    double sx = 0, sy = 0, n = 0; // centre of the peak pixels
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < kCanvasWidth; ++x)
            if (skinWeight(x, y) == peak) {
                sx += x;
                sy += y;
                ++n;
            }
    EXPECT_NEAR(sx / n, 187, 1);
    EXPECT_NEAR(sy / n, 207, 1);
    // The mask stays above zero at the top and bottom of the centre column, yet the corner is
    // exactly 0.
    EXPECT_GT(skinWeight(184, 0), 0); // never quite 0 at the top and bottom centre
    EXPECT_GT(skinWeight(184, 479), 0);
    EXPECT_EQ(skinWeight(0, 0), 0);
    // No step between neighbours larger than a few levels: the oval is soft.
    int worst = 0;
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 1; x < kCanvasWidth; ++x)
            worst = std::max(worst, std::abs(skinWeight(x, y) - skinWeight(x - 1, y)));
    // Horizontal neighbours differ by at most 8 levels anywhere on the canvas.
    EXPECT_LE(worst, 8);
}

} // namespace
} // namespace km
