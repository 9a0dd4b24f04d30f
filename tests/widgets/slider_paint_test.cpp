/*
 * Tests the free painting helpers: alpha blending of a picture onto a raster with clipping, bevel
 * edges drawn in system colours, and colour resolution. Each check builds a small raster, paints
 * into it and compares pixels exactly.
 */
#include <gtest/gtest.h>

#include "widgets/slider_paint.h"

namespace km {
namespace {

// Source pixels are premultiplied. For the half pixel a = 128, so d is scaled by 127 / 255: 200
// gives 99.6, rounded to 100, and 100 gives 50. For the faint one a = 30 and the scale is 225 /
// 255: 176, 88, and alpha 30 + 225 = 255.
TEST(SliderPaint, PictureBlendsSourceOverAndClips) {
    const Pixel d = makePixel(200, 100, 0);
    Raster dst(3, 3, d);
    Raster src(2, 2);
    src.set(0, 0, makePixel(255, 0, 0));      // opaque: copied
    src.set(1, 0, 0);                         // transparent: dst stays
    src.set(0, 1, makePixel(64, 0, 32, 128)); // half: 64 + 200 x 127 / 255 ...
    src.set(1, 1, makePixel(10, 20, 30, 30));
    drawPicture(dst, src, 1, 1);
    // c := s + round(d x (255 - a) / 255)
    const Pixel half = makePixel(64 + 100, 0 + 50, 32 + 0, 128 + 127);
    const Pixel faint = makePixel(10 + 176, 20 + 88, 30, 30 + 225);
    const Pixel expected[3][3] = {
        {d, d, d},
        {d, makePixel(255, 0, 0), d},
        {d, half, faint},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.at(x, y), expected[y][x]) << x << "," << y;

    // Partly outside at the top-left: only the bottom-right source pixel lands, at (0, 0).
    Raster small(3, 3, d);
    // At offset -1, -1 only source (1, 1) falls inside the destination.
    drawPicture(small, src, -1, -1);
    EXPECT_EQ(small.at(0, 0), faint);
    for (int i = 1; i < 9; ++i)
        EXPECT_EQ(small.at(i % 3, i / 3), d);
    // Wholly outside: nothing.
    Raster untouched(3, 3, d);
    drawPicture(untouched, src, 3, 0);
    drawPicture(untouched, src, -2, 0);
    EXPECT_EQ(untouched, Raster(3, 3, d));
}

TEST(SliderPaint, SunkenBevelOnEveryPixel) {
    SystemColors c;
    c.shadow = makePixel(1, 0, 0);
    c.highlight = makePixel(2, 0, 0);
    c.darkShadow = makePixel(3, 0, 0);
    c.light = makePixel(4, 0, 0);
    const Pixel b = makePixel(9, 9, 9);
    Raster r(6, 6, b);
    // The rectangle is left, top, right, bottom, with right and bottom exclusive, so row 0 and
    // column 5 stay untouched.
    drawBevel(r, {0, 1, 5, 6}, kEdgeSunken, c);
    // Outer: shadow top/left, highlight bottom/right (corners to bottom/right); inner: dark
    // shadow top/left, light bottom/right.
    const char* map[6] = {
        "......", "SSSSH.", "SDDLH.", "SD.LH.", "SLLLH.", "HHHHH.",
    };
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            Pixel want = b;
            switch (map[y][x]) {
            case 'S':
                want = c.shadow;
                break;
            case 'H':
                want = c.highlight;
                break;
            case 'D':
                want = c.darkShadow;
                break;
            case 'L':
                want = c.light;
                break;
            }
            EXPECT_EQ(r.at(x, y), want) << x << "," << y;
        }
}

TEST(SliderPaint, BevelIsClippedAndEmptyRectanglesDrawNothing) {
    const SystemColors c;
    Raster r(4, 4, 0);
    // The rectangle's edges all fall off the 4 x 4 raster, so nothing is drawn. The next rectangle
    // has left equal to right and is empty.
    drawBevel(r, {-10, -10, 30, 30}, kEdgeRaised, c);
    EXPECT_EQ(r, Raster(4, 4, 0));
    drawBevel(r, {2, 2, 2, 9}, kEdgeRaised, c);
    EXPECT_EQ(r, Raster(4, 4, 0));
    // Raised outer uses light on top and left and dark shadow on bottom and right. Column -1 is
    // clipped, column 1 is the right edge and row 2 is the bottom.
    drawBevel(r, {-1, 1, 2, 3}, kBdrRaisedOuter, c);
    EXPECT_EQ(r.at(0, 1), c.light);
    EXPECT_EQ(r.at(1, 1), c.darkShadow); // right column
    EXPECT_EQ(r.at(0, 2), c.darkShadow); // bottom row
}

// A value with kSystemColorFlag set picks a system colour by index, where 16 is shadow and 5 is
// button face. Indices above 31 and other high-byte values are invalid.
TEST(SliderPaint, ColoursResolveRgbAndSystemColours) {
    SystemColors c;
    c.buttonFace = makePixel(1, 2, 3);
    EXPECT_EQ(c.resolve(oleRgb(31, 61, 105)), makePixel(31, 61, 105));
    EXPECT_EQ(c.resolve(kSystemButtonFace), c.buttonFace);
    EXPECT_EQ(c.resolve(kSystemColorFlag | 16), c.shadow);
    EXPECT_EQ(c.resolve(kSystemColorFlag | 5), c.buttonFace);
    EXPECT_TRUE(isValidOleColor(oleRgb(255, 255, 255)));
    EXPECT_TRUE(isValidOleColor(kSystemColorFlag | 31));
    EXPECT_FALSE(isValidOleColor(kSystemColorFlag | 32));
    EXPECT_FALSE(isValidOleColor(0x01000000));
}

} // namespace
} // namespace km
