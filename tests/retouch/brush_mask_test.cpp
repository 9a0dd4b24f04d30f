#include <gtest/gtest.h>

#include "retouch/brush_mask.h"
#include "retouch/clone.h"

namespace km {
namespace {

TEST(BrushMask, WeightsByDistanceFromTheCentre) {
    struct Row {
        int x, y;   // a pixel of the 50 x 50 mask
        double d;   // its distance from (24.5, 24.5), for the reader
        int weight; // from the profile: 0..5 255, 6 254, 7 252 ... 28 1, beyond 0
    };
    const Row rows[] = {
        {24, 24, 0.71, 255},  {25, 25, 0.71, 255},  {29, 24, 4.53, 255},  {30, 24, 5.52, 254},
        {31, 24, 6.52, 252},  {30, 25, 5.52, 254},  {31, 25, 6.52, 252},  {29, 29, 6.36, 254},
        {32, 24, 7.52, 247},  {33, 24, 8.51, 240},  {34, 24, 9.51, 230},  {35, 24, 10.51, 216},
        {36, 24, 11.51, 200}, {37, 24, 12.51, 181}, {38, 24, 13.51, 162}, {39, 24, 14.51, 141},
        {40, 24, 15.51, 119}, {41, 24, 16.51, 99},  {42, 24, 17.51, 80},  {43, 24, 18.51, 64},
        {44, 24, 19.51, 48},  {45, 24, 20.51, 37},  {46, 24, 21.51, 27},  {47, 24, 22.51, 18},
        {48, 24, 23.51, 12},  {49, 24, 24.51, 8},   {0, 24, 24.51, 8},    {24, 0, 24.51, 8},
        {24, 49, 24.51, 8},   {7, 7, 24.75, 8},     {6, 6, 26.16, 5},     {5, 6, 26.88, 2},
        {5, 5, 27.58, 1},     {4, 5, 28.29, 1},     {4, 4, 28.99, 0},     {3, 4, 29.70, 0},
        {0, 0, 34.65, 0},     {49, 49, 34.65, 0},   {0, 49, 34.65, 0},    {49, 0, 34.65, 0},
    };
    const Raster& m = brushMask();
    ASSERT_EQ(m.width(), 50);
    ASSERT_EQ(m.height(), 50);
    for (const Row& r : rows)
        EXPECT_EQ(m.at(r.x, r.y), makePixel(r.weight, r.weight, r.weight))
            << r.x << "," << r.y << " d=" << r.d;
}

TEST(BrushMask, IsSymmetricAboutItsCentre) {
    const Raster& m = brushMask();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            ASSERT_EQ(m.at(x, y), m.at(49 - x, y)) << x << "," << y;
            ASSERT_EQ(m.at(x, y), m.at(x, 49 - y)) << x << "," << y;
            ASSERT_EQ(m.at(x, y), m.at(y, x)) << x << "," << y;
        }
}

Pixel grey(int v) {
    return makePixel(v, v, v);
}

TEST(RestoreStep, BlendsTheCompositeUnderTheMaskEdge) {
    // At (22, 2) the block's top-left is (-3, -23): canvas column i lies under mask column
    // i + 3, whose distance rounds to 22, 21 and 20 on rows 23..25 (weights 27, 37, 48).
    const Raster composite(3, 3, grey(0));
    Raster canvas(3, 3, grey(255));
    EXPECT_EQ(restoreStep(canvas, composite, 22, 2), (Rect{-3, -23, 50, 50}));
    // 0 + round(255 x (255 - w) / 255) = 255 - w
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(canvas.at(0, y), grey(228)) << y;
        EXPECT_EQ(canvas.at(1, y), grey(218)) << y;
        EXPECT_EQ(canvas.at(2, y), grey(207)) << y;
    }
}

TEST(CloneStep, BlockPastTheCanvasEdgeReadsNothingThere) {
    // A 25 x 25 canvas; the clone is drawn at (2, 2), its block's centre over the canvas corner.
    // No source was picked, so the source corner is (0 + 2 - 2 - 25, ...) limited to (0, 0):
    // canvas pixel (i, j) takes source pixel (23 + i, 23 + j) at full weight, and only
    // i, j < 2 lie on the canvas; everything else reads nothing and stays.
    Raster src(25, 25);
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x)
            src.set(x, y, makePixel(x * 10, y * 10, 77));
    Raster dst(25, 25, grey(1));
    EXPECT_EQ(cloneStep(dst, src, {0, 0}, 2, 2, 2, 2), (Rect{-23, -23, 50, 50}));
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 25; ++x) {
            const Pixel expected = x < 2 && y < 2 ? src.at(23 + x, 23 + y) : grey(1);
            ASSERT_EQ(dst.at(x, y), expected) << x << "," << y;
        }
}

TEST(CloneStep, SourceCornerIsLimitedToTheCanvas) {
    // Source picked at (200, 300) on a 30 x 20 canvas, drag from (5, 5) to (6, 5): the corner
    // (200 + 1 - 25, 300 - 25) is limited to (30, 20), wholly off the canvas: nothing changes.
    // Picked at (-100, -100) instead, the corner is limited to (0, 0).
    Raster src(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            src.set(x, y, makePixel(x, y, 200));
    Raster dst(30, 20, grey(3));
    cloneStep(dst, src, {200, 300}, 5, 5, 6, 5);
    EXPECT_EQ(dst, Raster(30, 20, grey(3)));
    // Picked at (-100, -100), drawn at (6, 10): the corner is limited to (0, 0) and the block
    // lies at (-19, -15), so canvas (i, j) takes source (19 + i, 15 + j) under mask
    // (19 + i, 15 + j); source rows from 20 on are past the bottom edge and read nothing.
    cloneStep(dst, src, {-100, -100}, 5, 5, 6, 10);
    // (0, 0): mask (19, 15), d = sqrt(5.5^2 + 9.5^2) = 10.98 -> 11, weight 216; source
    // (19, 15, 200): round(19 x 216 / 255) = 16, round(15 x 216 / 255) = 13,
    // round(200 x 216 / 255) = 169, plus round(3 x 39 / 255) = 0.
    EXPECT_EQ(dst.at(0, 0), makePixel(16, 13, 169));
    // (5, 4): mask (24, 19), d 5.52 -> 6, weight 254; source (24, 19, 200) -> (24, 19, 199).
    EXPECT_EQ(dst.at(5, 4), makePixel(24, 19, 199));
    // (5, 5): under the full weight of mask (24, 20), but source row 20 is off the canvas.
    for (int y = 5; y < 20; ++y)
        EXPECT_EQ(dst.at(5, y), grey(3)) << y;
}

} // namespace
} // namespace km
