#include <gtest/gtest.h>

#include "retouch/deform.h"

namespace km {
namespace {

// Red tells the column, green the row, so a pixel shows where it was sampled from.
Raster ramp(int w, int h) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.set(x, y, makePixel(x, y, 50));
    return r;
}

TEST(Deform, ZeroDragLeavesEveryPixel) {
    // Released at the middle, near a corner (the block reaches past the canvas) and far away.
    for (PointF at : {PointF{60, 60}, PointF{3, 117}, PointF{-500, 20}}) {
        const Raster src = ramp(120, 120);
        Raster dst = src;
        deformRelease(dst, src, at, at.x, int(at.y));
        EXPECT_EQ(dst, src) << at.x << "," << at.y;
    }
}

TEST(Deform, DragPullsTheBlockAlongItself) {
    const Raster src = ramp(120, 120);
    Raster dst = src;
    // Drag from (40, 60) to (60, 60): block at (10, 10), pull 0.5 x (40 - 60) = -10 along x.
    EXPECT_EQ(deformRelease(dst, src, {40, 60}, 60, 60), (Rect{10, 10, 99, 99}));
    // Centre (u, v) = (49, 49): d = 0, w = 1, su = 39: pixel (59, 59) takes column 49.
    EXPECT_EQ(dst.at(59, 59), makePixel(49, 59, 50));
    // (56, 49): d = 7, w = (42 / 49)^2 = 0.7347, su = 56 - 7.347 = 48.653: between columns
    // 58 and 59 of the canvas, round(0.653 x 59 + 0.347 x 58) = 59.
    EXPECT_EQ(dst.at(66, 59), makePixel(59, 59, 50));
    // (49, 49 - 20): d = 20, w = (29 / 49)^2 = 0.3503, su = 49 - 3.503 = 45.497 -> 55.497
    // on the canvas: round(0.497 x 56 + 0.503 x 55) = round(55.497) = 55.
    EXPECT_EQ(dst.at(59, 39), makePixel(55, 39, 50));
    // From radius 49 outwards, beyond the 99 x 99 destination and outside the block: unchanged.
    for (PointF p : {PointF{10, 59}, PointF{108, 59}, PointF{59, 10}, PointF{59, 109},
                     PointF{9, 59}, PointF{110, 110}, PointF{0, 0}})
        EXPECT_EQ(dst.at(int(p.x), int(p.y)), src.at(int(p.x), int(p.y))) << p.x << "," << p.y;
    // Only the row moved: green keeps every pixel's own row.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_EQ(pixelG(dst.at(x, y)), y) << x << "," << y;
}

TEST(Deform, SamplesOffTheCanvasTakeTheNearestPixelOnIt) {
    const Raster src = ramp(120, 120);
    Raster dst = src;
    // Released at (20, 60) after a drag of 40 to the right: block at (-30, 10); at the centre
    // (u = 49, canvas column 19) the sample lies at u = 29, column -1, off the canvas: it takes
    // column 0.
    deformRelease(dst, src, {-20, 60}, 20, 60);
    EXPECT_EQ(dst.at(19, 59), makePixel(0, 59, 50));
    // A drag longer than the block: the sample leaves the block too and takes its edge.
    Raster far = src;
    deformRelease(far, src, {-400, 60}, 60, 60); // pull 230 to the left of the block
    EXPECT_EQ(far.at(59, 59), makePixel(10, 59, 50));
}

} // namespace
} // namespace km
