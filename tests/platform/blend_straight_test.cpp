/*
 * Checks that blendStraight, given a straight-alpha source, produces the same pixels and the same
 * drawn flag as premultiplying the source and calling alphaBlend. The cases cover clipping, source
 * sub-rectangles, stretching, a rectangle past the image and an empty destination, each under both
 * sampling modes.
 */
#include <gtest/gtest.h>

#include "platform/blend.h"
#include "platform/random.h"

namespace km {
namespace {

// Seeded noise makes failures repeatable. Different seeds give the source and base different
// content.
Raster noise(int w, int h, std::uint64_t seed) {
    SeededRandom rng(seed);
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // a third of the pixels fully transparent, as around a feature
            const int a = rng.next() < 0.33 ? 0 : int(rng.next() * 256);
            r.set(x, y,
                  makePixel(int(rng.next() * 256), int(rng.next() * 256), int(rng.next() * 256),
                            std::min(a, 255)));
        }
    return r;
}

TEST(BlendStraight, EqualsPremultiplyThenBlend) {
    const Raster src = noise(9, 7, 1);
    // The base is larger than the source, so destinations can clip on every side.
    const Raster base = noise(12, 10, 2);
    struct Case {
        const char* name;
        Rect dst, srcRect;
    };
    const Case cases[] = {
        {"same size", {1, 2, 9, 7}, {0, 0, 9, 7}},
        {"same size, clipped on every side", {-3, -2, 9, 7}, {0, 0, 9, 7}},
        {"part of the source", {5, 4, 4, 3}, {5, 4, 4, 3}},
        {"one pixel narrower", {0, 0, 8, 7}, {0, 0, 9, 7}},
        {"stretched and clipped", {-4, 3, 20, 13}, {2, 1, 6, 5}},
        {"source rectangle past the image", {0, 0, 5, 5}, {6, 0, 5, 5}},
        {"empty destination", {0, 0, 0, 5}, {0, 0, 5, 5}},
    };
    // The premultiplied copy is made once and reused as the reference source for every case.
    Raster pre = src;
    premultiply(pre);
    for (const Case& c : cases) {
        for (Sampling s : {Sampling::Bilinear, Sampling::Nearest}) {
            Raster expected = base, actual = base;
            const bool drawnExpected = alphaBlend(expected, c.dst, pre, c.srcRect, s);
            const bool drawnActual = blendStraight(actual, c.dst, src, c.srcRect, s);
            EXPECT_EQ(drawnActual, drawnExpected) << c.name;
            EXPECT_EQ(actual, expected) << c.name;
        }
    }
}

} // namespace
} // namespace km
