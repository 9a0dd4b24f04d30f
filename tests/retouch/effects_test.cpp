#include <gtest/gtest.h>

#include "compose/category.h"
#include "retouch/decoration.h"
#include "retouch/sketch.h"
#include "retouch/skin_mask.h"

namespace km {
namespace {

// The effect of one pixel placed at (x, y) of a canvas-sized picture (the light sketch reads
// the skin mask there).
Pixel effectOf(Effect e, Pixel p, int x = 0, int y = 0) {
    Raster src(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0));
    src.set(x, y, p);
    Raster out;
    effectPixels(e, src, out);
    EXPECT_EQ(out.width(), kCanvasWidth);
    EXPECT_EQ(out.height(), kCanvasHeight);
    return out.at(x, y);
}

Pixel grey(int k) {
    return makePixel(k, k, k);
}

TEST(Effects, PixelRulesAtTheirThresholds) {
    struct Case {
        const char* what;
        Effect e;
        Pixel in, out;
    } cases[] = {
        // lum = 0.39 r + 0.5 g + 0.11 b, rounded half to even
        {"grey 0.5 -> 0", Effect::Grey, makePixel(0, 1, 0), grey(0)},
        {"grey 1.5 -> 2", Effect::Grey, makePixel(0, 3, 0), grey(2)},
        {"grey 0.55 -> 1", Effect::Grey, makePixel(0, 0, 5), grey(1)},
        {"grey 0.78 -> 1", Effect::Grey, makePixel(2, 0, 0), grey(1)},
        {"grey 124.5 -> 124", Effect::Grey, makePixel(100, 149, 100), grey(124)},
        {"grey of white", Effect::Grey, makePixel(255, 255, 255), grey(255)},
        {"grey drops alpha", Effect::Grey, makePixel(10, 10, 10, 0), grey(10)},
        // round(c x 1.4) capped at 255
        {"brighten small", Effect::Brighten, makePixel(1, 2, 5), makePixel(1, 3, 7)},
        {"brighten 182 -> 255", Effect::Brighten, makePixel(182, 100, 0), makePixel(255, 140, 0)},
        {"brighten 181 -> 253", Effect::Brighten, makePixel(181, 183, 255),
         makePixel(253, 255, 255)},
        // below 80 -> 0, above 160 -> 255, 80..160 kept
        {"threshold 79", Effect::Threshold, grey(79), grey(0)},
        {"threshold 80", Effect::Threshold, grey(80), grey(80)},
        {"threshold 160", Effect::Threshold, grey(160), grey(160)},
        {"threshold 161", Effect::Threshold, grey(161), grey(255)},
        {"threshold lum 79.5 rounds to 80", Effect::Threshold, makePixel(79, 80, 79), grey(80)},
        {"threshold lum 160.5 rounds to 160", Effect::Threshold, makePixel(160, 161, 160),
         grey(160)},
        {"threshold colour above", Effect::Threshold, makePixel(161, 161, 160), grey(255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(effectOf(c.e, c.in), c.out) << c.what;
}

TEST(Effects, LightSketchUsesGainOneTenthLiftThirtyAndTheSkinMask) {
    ASSERT_EQ(skinWeight(187, 207), 251);
    ASSERT_EQ(skinWeight(0, 0), 0);
    // black at m = 251: L = 30, H = round(251 x (30 / 255 - 1) + 255) = round(33.53) = 34
    EXPECT_EQ(effectOf(Effect::LightSketch, grey(0), 187, 207), grey(34));
    // grey 128: L = round(140.8 + 30) = 171, H = round(251 x 171 / 255 + 4) = round(172.32)
    EXPECT_EQ(effectOf(Effect::LightSketch, grey(128), 187, 207), grey(172));
    // white: L = round(310.5) = 310, H = 309 limited to 255
    EXPECT_EQ(effectOf(Effect::LightSketch, grey(255), 187, 207), grey(255));
    // no mask weight: white paper
    EXPECT_EQ(effectOf(Effect::LightSketch, grey(0), 0, 0), grey(255));
}

TEST(Effects, ApplyWorksFromTheMirrorAndLeavesMirrorAndComposite) {
    Canvas c = Canvas::atLoad();
    Raster colour(kCanvasWidth, kCanvasHeight, makePixel(100, 50, 10));
    c.Pichuaban1.working = colour;
    c.offscreen = colour;
    c.Pichuaban.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(1, 2, 3)));

    applyEffect(c, Effect::Grey);
    // lum = 39 + 25 + 1.1 = 65.1
    const Raster greyed(kCanvasWidth, kCanvasHeight, grey(65));
    EXPECT_EQ(c.Pichuaban.persistent, greyed);
    EXPECT_EQ(c.Pichuaban.working, greyed);
    EXPECT_EQ(c.Pichuaban1.persistent, colour); // the mirror's working image was committed
    EXPECT_EQ(c.Pichuaban1.working, colour);
    EXPECT_EQ(c.offscreen, colour);

    // A second effect starts again from the canvas before the first: in colour.
    applyEffect(c, Effect::Brighten);
    EXPECT_EQ(c.Pichuaban.persistent, Raster(kCanvasWidth, kCanvasHeight, makePixel(140, 70, 14)));
}

TEST(Effects, NamesOfTheRendererOption) {
    EXPECT_EQ(effectByName("grey"), Effect::Grey);
    EXPECT_EQ(effectByName("bright"), Effect::Brighten);
    EXPECT_EQ(effectByName("light"), Effect::LightSketch);
    EXPECT_EQ(effectByName("threshold"), Effect::Threshold);
    EXPECT_EQ(effectByName("sketch"), std::nullopt);
}

TEST(MarkPreview, ColourShowsWhereTheTemplateIsLight) {
    // 3 x 3 images shrink to 2 x 2 on a 3 x 3 preview; the last row and column stay skin.
    const Pixel skin = makePixel(230, 200, 180);
    Raster colour(3, 3, makePixel(40, 20, 10));
    Raster tmpl(3, 3, makePixel(255, 255, 255));
    tmpl.set(0, 0, makePixel(0, 0, 0));       // no opacity: skin
    tmpl.set(2, 0, makePixel(102, 102, 102)); // 40 % opacity
    const Raster p = markPreview(colour, tmpl, skin);
    ASSERT_EQ(p.width(), 3);
    // 40 %: colour premultiplied by 102 = (16, 8, 4) over skin x 153 / 255
    // = (16 + 138, 8 + 120, 4 + 108)
    const Pixel part = makePixel(154, 128, 112);
    const Pixel full = makePixel(40, 20, 10);
    const Pixel expected[3][3] = {{skin, part, skin}, {full, full, skin}, {skin, skin, skin}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(p.at(x, y), expected[y][x]) << x << "," << y;
}

} // namespace
} // namespace km
