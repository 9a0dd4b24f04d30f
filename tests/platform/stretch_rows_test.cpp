#include "platform/stretch_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/blend.h"
#include "platform/spanned_raster.h"
#include "support/reference_blend.h"

namespace km {
namespace {

// A feature-like picture: transparent surroundings, an opaque middle, soft edges, and colour
// that varies in both directions.
Raster featureLike(int w, int h) {
    Raster r(w, h, 0);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 3 + y % 4; x < w - 2 - y % 3; ++x) {
            const int edge = std::min({x - 3, w - 3 - x, y - 2, h - 3 - y});
            const int a = edge >= 3 ? 255 : 60 + 60 * edge + (x * 7 + y) % 20;
            r.set(x, y, makePixel((x * 13) % 256, (y * 29) % 256, (x * y) % 256, a));
        }
    return r;
}

Raster background(int w, int h) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.set(x, y, makePixel(x % 256, 255 - y % 256, 90, 255));
    return r;
}

// Every way the stretch is used: the blend from a straight and from a premultiplied source,
// and the kept stretched picture blended by its spans, against the one-pixel-at-a-time rule.
// Sizes a few pixels either side of the source (neighbouring taps, ending at the raster's
// edge or not), halves and doubles (gathered taps), and rectangles cut from the picture.
TEST(Stretch, EveryPathEqualsTheReference) {
    const Raster straight = featureLike(40, 24);
    Raster pre = straight;
    premultiply(pre);
    const SpannedRaster spanned = SpannedRaster::of(pre);
    struct Case {
        Rect src;
        int w, h;
    };
    std::vector<Case> cases;
    for (Rect src :
         {Rect{0, 0, 40, 24}, Rect{0, 0, 20, 24}, Rect{20, 0, 20, 24}, Rect{5, 3, 30, 17}})
        for (int dw : {-3, -1, 0, 1, 2})
            for (int dh : {-2, -1, 0, 1})
                cases.push_back({src, src.w + dw, src.h + dh});
    cases.push_back({{0, 0, 40, 24}, 20, 12});
    cases.push_back({{0, 0, 40, 24}, 80, 48});
    cases.push_back({{0, 0, 40, 24}, 13, 50});
    cases.push_back({{20, 0, 20, 24}, 7, 24});
    for (const Case& c : cases) {
        SCOPED_TRACE("src " + std::to_string(c.src.x) + "," + std::to_string(c.src.y) + " " +
                     std::to_string(c.src.w) + "x" + std::to_string(c.src.h) + " to " +
                     std::to_string(c.w) + "x" + std::to_string(c.h));
        // Placed partly off the destination's left edge, so clipped columns are covered too.
        const Rect at{-2, 5, c.w, c.h};
        Raster want = background(60, 60);
        test::referenceBlendStraight(want, at, straight, c.src);

        Raster fromStraight = background(60, 60);
        blendStraight(fromStraight, at, straight, c.src);
        EXPECT_EQ(fromStraight, want) << "straight blend";
        Raster fromPremultiplied = background(60, 60);
        alphaBlend(fromPremultiplied, at, pre, c.src);
        EXPECT_EQ(fromPremultiplied, want) << "premultiplied blend";

        const SpannedRaster part = SpannedRaster::stretched(spanned, c.src, c.w, c.h);
        ASSERT_EQ(part.pixels.width(), c.w);
        ASSERT_EQ(part.pixels.height(), c.h);
        // Over a transparent picture the rule leaves the stretched pixels themselves.
        Raster wantPart(c.w, c.h, 0);
        test::referenceBlendStraight(wantPart, {0, 0, c.w, c.h}, straight, c.src);
        EXPECT_EQ(part.pixels, wantPart);
        for (int y = 0; y < c.h; ++y) // every pixel outside a row's span is transparent
            for (int x = 0; x < c.w; ++x)
                if (x < part.spans[std::size_t(y)].begin || x >= part.spans[std::size_t(y)].end)
                    ASSERT_EQ(part.pixels.at(x, y), 0u) << "x=" << x << " y=" << y;
        Raster fromPart = background(60, 60);
        blendSpanned(fromPart, at.x, at.y, part);
        EXPECT_EQ(fromPart, want) << "kept stretched picture";
    }
}

// The taps of sizes whose arithmetic no longer fits 64 bits are the same rule.
TEST(BilinearTaps, WideSizesFollowTheSameRule) {
    struct Case {
        std::int64_t kBegin, count, dLen;
        int sStart, sLen;
    };
    const Case cases[] = {{0, 12, 11, 0, 12},
                          {0, 7, 13, 4, 6},
                          {(std::int64_t(1) << 40) - 3, 6, std::int64_t(1) << 41, 0, 1 << 20},
                          {(std::int64_t(1) << 31) - 4, 8, 1 << 30, 0, 1 << 30},
                          {5, 9, 2'000'000'007, 3, 2'000'000'000}};
    for (const Case& c : cases) {
        const std::vector<Tap> taps = bilinearTaps(c.kBegin, c.count, c.dLen, c.sStart, c.sLen);
        ASSERT_EQ(taps.size(), std::size_t(c.count));
        for (std::int64_t i = 0; i < c.count; ++i) {
            // The sample position in 1/256 pixel, rounded half up: exact rational arithmetic.
            const __int128 num = (__int128(2) * (c.kBegin + i) + 1) * c.sLen * 256;
            const __int128 den = __int128(2) * c.dLen;
            const __int128 u = (2 * num + den) / (2 * den) - 128;
            const __int128 last = __int128(c.sLen - 1) * 256;
            const Tap& t = taps[std::size_t(i)];
            SCOPED_TRACE("k=" + std::to_string(c.kBegin + i));
            if (u <= 0) {
                EXPECT_EQ(t.i0, c.sStart);
                EXPECT_EQ(t.f, 0u);
            } else if (u >= last) {
                EXPECT_EQ(t.i0, c.sStart + c.sLen - 1);
                EXPECT_EQ(t.f, 0u);
            } else {
                EXPECT_EQ(t.i0, c.sStart + int(u >> 8));
                EXPECT_EQ(t.i1, t.i0 + 1);
                EXPECT_EQ(t.f, std::uint32_t(u & 255));
            }
        }
    }
}

} // namespace
} // namespace km
