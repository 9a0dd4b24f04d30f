#include "platform/bilinear.h"

#include <gtest/gtest.h>

namespace km {
namespace {

// A 2 x 2 picture whose red channel carries the values; the other channels stay fixed.
Raster redSquare(int r00, int r10, int r01, int r11) {
    Raster r(2, 2);
    r.set(0, 0, makePixel(r00, 7, 9));
    r.set(1, 0, makePixel(r10, 7, 9));
    r.set(0, 1, makePixel(r01, 7, 9));
    r.set(1, 1, makePixel(r11, 7, 9));
    return r;
}

TEST(SampleBilinear, TwoRoundedStagesWithTiesToEven) {
    struct Row {
        int r00, r10, r01, r11;
        double x, y;
        int red;
    } rows[] = {
        {10, 20, 30, 40, 0, 0, 10},     // a pixel centre is the pixel
        {10, 20, 30, 40, 1, 1, 40},     //
        {0, 0, 1, 1, 0, 0.5, 0},        // left = 0.5 -> 0 (tie to even)
        {0, 0, 3, 3, 0, 0.5, 2},        // left = 1.5 -> 2
        {0, 1, 0, 1, 0.5, 0, 0},        // value = 0.5 -> 0
        {0, 3, 0, 3, 0.5, 0, 2},        // value = 1.5 -> 2
        {0, 3, 1, 4, 0.5, 0.5, 2},      // left 0.5 -> 0, right 3.5 -> 4, value 2
        {100, 200, 0, 0, 0.25, 0, 125}, // 0.25 * 200 + 0.75 * 100
    };
    for (const Row& r : rows) {
        const Pixel p = sampleBilinear(redSquare(r.r00, r.r10, r.r01, r.r11), r.x, r.y);
        EXPECT_EQ(pixelR(p), r.red) << r.x << "," << r.y;
        EXPECT_EQ(pixelG(p), 7);
        EXPECT_EQ(pixelB(p), 9);
        EXPECT_EQ(pixelA(p), 255);
    }
}

TEST(SampleBilinear, ReadsOutsideTakeTheNearestPixelInside) {
    const Raster r = redSquare(10, 20, 30, 40);
    EXPECT_EQ(pixelR(sampleBilinear(r, -5, -5)), 10);
    EXPECT_EQ(pixelR(sampleBilinear(r, 1.5, 0)), 20); // between (1,0) and its clamped copy
    EXPECT_EQ(pixelR(sampleBilinear(r, 9, 9)), 40);
    EXPECT_EQ(pixelR(sampleBilinear(r, -1e30, 1e30)), 30);
}

} // namespace
} // namespace km
