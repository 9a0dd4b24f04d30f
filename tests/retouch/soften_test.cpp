#include <gtest/gtest.h>

#include "retouch/soften.h"

namespace km {
namespace {

Pixel grey(int v) {
    return makePixel(v, v, v);
}

TEST(Soften, BesideTheLeftAndTopEdgesStartsAtColumnAndRowOne) {
    // The source (the mirror) holds a ramp; the canvas holds 7 so untouched pixels show.
    Raster src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            src.set(x, y, grey(40 * y + 10 * x));
    Raster dst(4, 4, grey(7));
    softenStep(dst, src, 0, 0);
    // Each softened pixel is floor(sum of its 3 x 3 neighbours / 9), white (255) outside:
    // (1,1) 450/9 = 50; (2,1) 540/9 = 60; (3,1) 1155/9 = 128.3; (1,2) 810/9 = 90;
    // (2,2) 900/9 = 100; (3,2) 1395/9 = 155; (1,3) 1425/9 = 158.3; (2,3) 1485/9 = 165;
    // (3,3) 1775/9 = 197.2. Column 0 and row 0 are not processed.
    const int expected[4][4] = {
        {7, 7, 7, 7}, {7, 50, 60, 128}, {7, 90, 100, 155}, {7, 158, 165, 197}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.at(x, y), grey(expected[y][x])) << x << "," << y;
}

TEST(Soften, MixesWhiteIntoTheRightAndBottomEdges) {
    const Raster src(3, 3, makePixel(0, 90, 18));
    Raster dst = src;
    softenStep(dst, src, 2, 2); // columns and rows 1..7; only 1 and 2 exist
    // Inside: 9 x 0 / 9, 9 x 90 / 9, 9 x 18 / 9. Edge (2, 1): 6 dark + 3 white.
    // Corner (2, 2): 4 dark + 5 white: (5 x 255) / 9 = 141.7, (360 + 1275) / 9 = 181.7,
    // (72 + 1275) / 9 = 149.7.
    const Pixel same = makePixel(0, 90, 18);
    const Pixel edge = makePixel(85, 145, 97); // 765/9, (540+765)/9, (108+765)/9
    const Pixel corner = makePixel(141, 181, 149);
    const Pixel expected[3][3] = {{same, same, same}, {same, same, edge}, {same, edge, corner}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.at(x, y), expected[y][x]) << x << "," << y;
}

} // namespace
} // namespace km
