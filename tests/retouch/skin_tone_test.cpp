#include <gtest/gtest.h>

#include <vector>

#include "compose/category.h"
#include "retouch/skin_mask.h"
#include "retouch/skin_tone.h"

namespace km {
namespace {

struct ToneCase {
    const char* name;
    int slider;
    SkinSliders values;
    bool sketch;
    Pixel source, canvas;
    int mask;
    Pixel expected;
};

TEST(SkinTone, EachSliderFollowsItsFormula) {
    const ToneCase cases[] = {
        // r' = round(130 x 251 / 255) = 128, g' = round(180 x 251 / 255) = 177,
        // b' = round(230 x 251 / 255) = 226; plus round(c x 4 / 255) = 2, 2, 3.
        {"brightness +30 at the peak",
         0,
         {30, 0, 0},
         false,
         makePixel(100, 150, 200),
         makePixel(100, 150, 200),
         251,
         makePixel(130, 179, 229)},
        {"no weight leaves the canvas",
         0,
         {30, 0, 0},
         false,
         makePixel(100, 150, 200),
         makePixel(10, 20, 30),
         0,
         makePixel(10, 20, 30)},
        {"clamped at 255 before blending",
         0,
         {30, 0, 0},
         false,
         makePixel(250, 240, 230),
         makePixel(0, 0, 0),
         255,
         makePixel(255, 255, 255)},
        {"clamped at 0 before blending",
         0,
         {-30, 0, 0},
         false,
         makePixel(10, 20, 40),
         makePixel(99, 99, 99),
         255,
         makePixel(0, 0, 10)},
        // r' = round(120 x 100 / 255) = 47, g' = b' = round(100 x 100 / 255) = 39;
        // plus round(100 x 155 / 255) = 61.
        {"cyan-red +20",
         1,
         {0, 20, 0},
         false,
         makePixel(100, 100, 100),
         makePixel(100, 100, 100),
         100,
         makePixel(108, 100, 100)},
        // g' = round(80 x 100 / 255) = 31
        {"magenta-yellow -20",
         2,
         {0, 0, -20},
         false,
         makePixel(100, 100, 100),
         makePixel(100, 100, 100),
         100,
         makePixel(100, 92, 100)},
        {"the other sliders' values are not applied",
         1,
         {30, 0, 25},
         false,
         makePixel(100, 100, 100),
         makePixel(100, 100, 100),
         255,
         makePixel(100, 100, 100)},
        // round(37 x 128 / 255) + round(37 x 127 / 255) = 19 + 18, and so on
        {"a slider at 0 keeps the picture",
         0,
         {0, 0, 0},
         false,
         makePixel(37, 91, 203),
         makePixel(37, 91, 203),
         128,
         makePixel(37, 91, 203)},
        {"sketch: every slider applies the brightness to red",
         1,
         {10, 25, -5},
         true,
         makePixel(100, 60, 20),
         makePixel(7, 7, 7),
         255,
         makePixel(110, 110, 110)},
        // round(90 x 200 / 255) = 71 in all three; plus round(7 x 55 / 255) = 2
        {"sketch, partial weight",
         2,
         {-10, 0, 30},
         true,
         makePixel(100, 100, 100),
         makePixel(7, 7, 7),
         200,
         makePixel(73, 73, 73)},
    };
    for (const ToneCase& c : cases) {
        Raster canvas(1, 1, c.canvas);
        skinToneBlend(canvas, Raster(1, 1, c.source),
                      Raster(1, 1, makePixel(c.mask, c.mask, c.mask)), c.slider, c.values,
                      c.sketch);
        EXPECT_EQ(canvas.at(0, 0), c.expected) << c.name;
    }
}

TEST(SkinTone, CanvasAdjustmentReadsTheMirrorAndRestoreBringsItBack) {
    Canvas c = Canvas::atLoad();
    const Pixel skin = makePixel(200, 160, 130);
    c.Pichuaban.assign(Raster(kCanvasWidth, kCanvasHeight, skin));
    c.Pichuaban1.working = c.Pichuaban.working;
    std::vector<int> progress;
    adjustSkinTone(c, 0, {30, 0, 0}, false, [&](int columns) { progress.push_back(columns); });
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), kCanvasWidth);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // At the peak (m = 251): round(230 x 251 / 255) + round(200 x 4 / 255) = 226 + 3,
    // round(190 x 251 / 255) + round(160 x 4 / 255) = 187 + 3, round(160 x 251 / 255) +
    // round(130 x 4 / 255) = 157 + 2.
    EXPECT_EQ(c.Pichuaban.persistent.at(187, 207), makePixel(229, 190, 159));
    EXPECT_EQ(c.Pichuaban.persistent, c.Pichuaban.working);
    EXPECT_EQ(c.Pichuaban1.persistent, Raster(kCanvasWidth, kCanvasHeight, skin));

    // Moving the slider again starts from the mirror, but blends over the adjusted canvas.
    // 226 + round(229 x 4 / 255) = 230, 187 + round(190 x 4 / 255) = 190, 157 + 2 = 159.
    adjustSkinTone(c, 0, {30, 0, 0}, false);
    EXPECT_EQ(c.Pichuaban.persistent.at(187, 207), makePixel(230, 190, 159));

    restoreSkinTone(c);
    EXPECT_EQ(c.Pichuaban.persistent, Raster(kCanvasWidth, kCanvasHeight, skin));
    EXPECT_EQ(c.Pichuaban.working, c.Pichuaban.persistent);
    // A further adjustment starts again from that source.
    adjustSkinTone(c, 1, {0, -30, 0}, false);
    // r' = round(170 x 251 / 255) = 167, g' = round(160 x 251 / 255) = 157,
    // b' = round(130 x 251 / 255) = 128; plus round(c x 4 / 255) = 3, 3, 2.
    EXPECT_EQ(c.Pichuaban.persistent.at(187, 207), makePixel(170, 160, 130));
}

} // namespace
} // namespace km
