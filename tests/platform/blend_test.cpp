/*
 * Tests premultiply, alphaBlend and copyRect on Raster against reference values. premultiply
 * rounds c * a / 255 to the nearest value. alphaBlend draws a premultiplied source over the
 * destination as src + round(dst * (255 - src alpha) / 255), with clipping, source sub-rectangles,
 * bilinear or nearest stretching, and in-place use. copyRect copies pixels without blending,
 * clipped to both rasters, and handles overlap within one raster.
 */
#include "platform/blend.h"

#include <cmath>

#include <gtest/gtest.h>

namespace km {
namespace {

// Straight-alpha reference: round(x) of the exact quotient, computed in floating point.
int roundedQuotient(int num) {
    // A tie can never occur: num / 255 = k + 0.5 would need 2 * num = 255 * (2k + 1), an even
    // number equal to an odd one. So lround's rounding of halves never matters here.
    return int(std::lround(double(num) / 255.0));
}

// Index i is row-major: i = 4 is (1, 1) and i = 7 is (1, 2).
Raster raster3x3(const Pixel (&px)[9]) {
    Raster r(3, 3);
    for (int i = 0; i < 9; ++i)
        r.set(i % 3, i / 3, px[i]);
    return r;
}

void expectPixels(const Raster& r, const Pixel (&px)[9]) {
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(r.at(i % 3, i / 3), px[i]) << "pixel (" << i % 3 << ", " << i / 3 << ")";
}

TEST(Premultiply, WorkedExample) {
    // 200*128/255 = 100.39, 100*128/255 = 50.20, 50*128/255 = 25.10 (B, G, R order).
    EXPECT_EQ(premultiply(makePixel(50, 100, 200, 128)), makePixel(25, 50, 100, 128));
}

TEST(Premultiply, AlphaZeroClearsAndAlphaFullKeeps) {
    EXPECT_EQ(premultiply(makePixel(255, 17, 3, 0)), Pixel(0));
    EXPECT_EQ(premultiply(makePixel(255, 17, 3, 255)), makePixel(255, 17, 3, 255));
}

// Covers all 65,536 colour and alpha pairs. The three channels hold different values, so a swapped
// channel would show.
TEST(Premultiply, EveryChannelAndAlphaRoundsToNearest) {
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            const Pixel p = premultiply(makePixel(c, 255 - c, c / 2, a));
            const int want = roundedQuotient(c * a);
            ASSERT_EQ(pixelR(p), want) << "c=" << c << " a=" << a;
            ASSERT_EQ(pixelG(p), roundedQuotient((255 - c) * a));
            ASSERT_EQ(pixelB(p), roundedQuotient((c / 2) * a));
            ASSERT_EQ(pixelA(p), a);
        }
}

TEST(Premultiply, WholeRaster) {
    Raster r(2, 1);
    r.set(0, 0, makePixel(50, 100, 200, 128));
    r.set(1, 0, makePixel(9, 9, 9, 0));
    premultiply(r);
    EXPECT_EQ(r.at(0, 0), makePixel(25, 50, 100, 128));
    EXPECT_EQ(r.at(1, 0), Pixel(0));
}

// Source alpha 128 gives colour 64. Over d = 200 that is 64 + round(200 * 127 / 255 = 99.6) = 164.
// Destination alpha follows the same formula.
TEST(AlphaBlend, EveryDestinationValueAndSourceAlpha) {
    // Row = source alpha, column = destination channel value; source colour = alpha / 2.
    Raster dst(256, 256), src(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int d = 0; d < 256; ++d) {
            dst.set(d, a, makePixel(d, d, d, d));
            src.set(d, a, makePixel(a / 2, a / 2, a / 2, a));
        }
    ASSERT_TRUE(alphaBlend(dst, dst.rect(), src, src.rect()));
    for (int a = 0; a < 256; ++a)
        for (int d = 0; d < 256; ++d) {
            const Pixel p = dst.at(d, a);
            ASSERT_EQ(pixelR(p), a / 2 + roundedQuotient(d * (255 - a))) << "a=" << a << " d=" << d;
            ASSERT_EQ(pixelA(p), a + roundedQuotient(d * (255 - a)));
        }
}

// kBack and kOpaque are opaque, kHalf is already premultiplied at alpha 128, and kClear is all
// zero.
constexpr Pixel kBack = makePixel(200, 150, 100, 255);
constexpr Pixel kOpaque = makePixel(30, 20, 10, 255);
constexpr Pixel kHalf = makePixel(50, 50, 50, 128); // premultiplied
constexpr Pixel kClear = 0;
// kHalf over kBack: 50 + round(200*127/255 = 99.6) = 150, 50 + round(74.7) = 125,
// 50 + round(49.8) = 100, alpha 128 + 127 = 255.
constexpr Pixel kHalfOnBack = makePixel(150, 125, 100, 255);

// A mix of opaque, half and clear pixels, so each position shows whether it was replaced, blended
// or left unchanged.
const Pixel kSrc[9] = {kOpaque, kHalf, kClear, kHalf, kClear, kOpaque, kClear, kOpaque, kHalf};

TEST(AlphaBlend, EqualSizesBlendEveryPixel) {
    Raster dst(3, 3, kBack);
    const Raster src = raster3x3(kSrc);
    ASSERT_TRUE(alphaBlend(dst, {0, 0, 3, 3}, src, {0, 0, 3, 3}));
    expectPixels(dst, {kOpaque, kHalfOnBack, kBack, kHalfOnBack, kBack, kOpaque, kBack, kOpaque,
                       kHalfOnBack});
}

TEST(AlphaBlend, DestinationClippedOnEverySide) {
    const Raster src = raster3x3(kSrc);
    {
        Raster dst(3, 3, kBack);
        // Placed at (1, 1), only the source's top-left 2 x 2 lands, on the destination's
        // bottom-right.
        ASSERT_TRUE(alphaBlend(dst, {1, 1, 3, 3}, src, {0, 0, 3, 3}));
        expectPixels(dst,
                     {kBack, kBack, kBack, kBack, kOpaque, kHalfOnBack, kBack, kHalfOnBack, kBack});
    }
    {
        Raster dst(3, 3, kBack);
        // Placed at (-1, -1), the source's bottom-right 2 x 2 lands on the top-left.
        ASSERT_TRUE(alphaBlend(dst, {-1, -1, 3, 3}, src, {0, 0, 3, 3}));
        expectPixels(dst,
                     {kBack, kOpaque, kBack, kOpaque, kHalfOnBack, kBack, kBack, kBack, kBack});
    }
    {
        // Wholly outside: a valid call that touches nothing.
        Raster dst(3, 3, kBack);
        // The result is true here, so it reports that the rectangles are valid, not that any pixel
        // was drawn.
        EXPECT_TRUE(alphaBlend(dst, {3, -5, 3, 3}, src, {0, 0, 3, 3}));
        EXPECT_EQ(dst, Raster(3, 3, kBack));
    }
}

TEST(AlphaBlend, SourceSubRectangle) {
    Raster dst(3, 3, kBack);
    const Raster src = raster3x3(kSrc);
    // Source row 2, columns 1 and 2 are kOpaque and kHalf; they land on destination (0, 0) and (1,
    // 0).
    ASSERT_TRUE(alphaBlend(dst, {0, 0, 2, 1}, src, {1, 2, 2, 1}));
    expectPixels(dst, {kOpaque, kHalfOnBack, kBack, kBack, kBack, kBack, kBack, kBack, kBack});
}

TEST(AlphaBlend, DrawsNothingForInvalidRectangles) {
    struct Case {
        const char* name;
        Rect dst, src;
    };
    const Case cases[] = {
        {"dst width 0", {0, 0, 0, 3}, {0, 0, 3, 3}},
        {"dst width negative", {0, 0, -2, 3}, {0, 0, 3, 3}},
        {"dst height 0", {0, 0, 3, 0}, {0, 0, 3, 3}},
        {"src width 0", {0, 0, 3, 3}, {0, 0, 0, 3}},
        {"src height negative", {0, 0, 3, 3}, {0, 0, 3, -1}},
        {"src left of image", {0, 0, 3, 3}, {-1, 0, 3, 3}},
        {"src above image", {0, 0, 3, 3}, {0, -1, 2, 2}},
        {"src past right edge", {0, 0, 3, 3}, {1, 0, 3, 3}},
        {"src past bottom edge", {0, 0, 3, 3}, {0, 2, 3, 2}},
        {"src wholly outside", {0, 0, 3, 3}, {10, 10, 1, 1}},
        {"src stretched past edge", {0, 0, 3, 3}, {2, 0, 2, 1}},
    };
    const Raster src = raster3x3(kSrc);
    for (const Case& c : cases) {
        Raster dst(3, 3, kBack);
        // Both sampling modes must refuse these cases and leave the destination as it was.
        EXPECT_FALSE(alphaBlend(dst, c.dst, src, c.src)) << c.name;
        EXPECT_FALSE(alphaBlend(dst, c.dst, src, c.src, Sampling::Nearest)) << c.name;
        EXPECT_EQ(dst, Raster(3, 3, kBack)) << c.name;
    }
}

// Stretching a single colour must give that exact colour everywhere, under either sampling mode
// and for enlarged and reduced sizes, with no rounding drift.
TEST(AlphaBlend, StretchedSolidColourStaysSolid) {
    const Pixel solid = premultiply(makePixel(90, 160, 30, 200));
    const Raster src(3, 3, solid);
    for (Sampling s : {Sampling::Bilinear, Sampling::Nearest})
        for (Rect r : {Rect{0, 0, 7, 5}, Rect{0, 0, 2, 1}, Rect{0, 0, 13, 2}}) {
            Raster dst(r.w, r.h, 0);
            ASSERT_TRUE(alphaBlend(dst, r, src, src.rect(), s));
            EXPECT_EQ(dst, Raster(r.w, r.h, solid)) << r.w << "x" << r.h;
        }
}

TEST(AlphaBlend, StretchReadsNothingOutsideTheSourceRectangle) {
    // Red and blue border columns around two green ones: a stretch of the green part must not
    // bleed the neighbours in at its edges.
    Raster src(4, 3, makePixel(0, 255, 0));
    for (int y = 0; y < 3; ++y) {
        src.set(0, y, makePixel(255, 0, 0));
        src.set(3, y, makePixel(0, 0, 255));
    }
    src.set(1, 0, makePixel(255, 255, 255));
    src.set(2, 0, makePixel(255, 255, 255));
    src.set(1, 2, makePixel(0, 0, 0));
    src.set(2, 2, makePixel(0, 0, 0));
    for (Sampling s : {Sampling::Bilinear, Sampling::Nearest}) {
        Raster dst(9, 7, 0);
        // Only the two green pixels at (1, 1) and (2, 1) are in the source rectangle. The red and
        // blue columns beside them and the white and black pixels above and below would show if
        // sampling reached past it.
        ASSERT_TRUE(alphaBlend(dst, dst.rect(), src, {1, 1, 2, 1}, s));
        EXPECT_EQ(dst, Raster(9, 7, makePixel(0, 255, 0)));
    }
}

TEST(AlphaBlend, DoubleSizeOfTwoPixelGradient) {
    // Centres of 4 destination pixels fall at source x = -0.25, 0.25, 0.75, 1.25; the ends clamp,
    // the middle ones give 255 * 0.25 = 63.75 -> 64 and 255 * 0.75 = 191.25 -> 191.
    const int want[4] = {0, 64, 191, 255};
    Raster row(2, 1);
    row.set(0, 0, makePixel(0, 0, 0));
    row.set(1, 0, makePixel(255, 255, 255));
    Raster wide(4, 1, 0);
    ASSERT_TRUE(alphaBlend(wide, wide.rect(), row, row.rect()));
    Raster col(1, 2);
    col.set(0, 0, makePixel(0, 0, 0));
    col.set(0, 1, makePixel(255, 255, 255));
    Raster tall(1, 4, 0);
    ASSERT_TRUE(alphaBlend(tall, tall.rect(), col, col.rect()));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wide.at(i, 0), makePixel(want[i], want[i], want[i])) << i;
        EXPECT_EQ(tall.at(0, i), makePixel(want[i], want[i], want[i])) << i;
    }
}

// Enlarging 4 to 8 maps destination x to source x / 2. Reducing 4 to 2 maps destination centres
// 0.5 and 1.5, scaled by 2, to source pixels 1 and 3.
TEST(AlphaBlend, NearestPicksSampleCentres) {
    Raster src(4, 1);
    for (int x = 0; x < 4; ++x)
        src.set(x, 0, makePixel(x * 10, 0, 0));
    Raster up(8, 1, 0), down(2, 1, 0);
    ASSERT_TRUE(alphaBlend(up, up.rect(), src, src.rect(), Sampling::Nearest));
    ASSERT_TRUE(alphaBlend(down, down.rect(), src, src.rect(), Sampling::Nearest));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(up.at(x, 0), src.at(x / 2, 0)) << x;
    // Centres 0.5 * 2 = 1 and 1.5 * 2 = 3.
    EXPECT_EQ(down.at(0, 0), src.at(1, 0));
    EXPECT_EQ(down.at(1, 0), src.at(3, 0));
}

TEST(AlphaBlend, StretchedAndClipped) {
    // The clipped part of a stretch samples the same source positions as the unclipped one.
    Raster src(3, 2);
    for (int i = 0; i < 6; ++i)
        src.set(i % 3, i / 3, makePixel(i * 40, 255 - i * 40, i * 7));
    Raster whole(10, 9, kBack);
    ASSERT_TRUE(alphaBlend(whole, {0, 0, 10, 9}, src, src.rect()));
    Raster part(6, 5, kBack);
    // The part raster sees the stretch shifted by (-4, -4), so each of its pixels must equal the
    // pixel of the unclipped result at (x + 4, y + 4).
    ASSERT_TRUE(alphaBlend(part, {-4, -4, 10, 9}, src, src.rect()));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(part.at(x, y), whole.at(x + 4, y + 4)) << x << "," << y;
}

TEST(AlphaBlend, OntoItselfReadsTheOriginalPixels) {
    // Each column is blended onto its right neighbour; reading already-blended pixels would
    // carry column 0 into column 2.
    Raster r = raster3x3(kSrc);
    const Raster before = r;
    Raster separate = before;
    ASSERT_TRUE(alphaBlend(separate, {1, 0, 2, 3}, before, {0, 0, 2, 3}));
    // Source and destination overlap in one raster, yet the result must equal blending from a
    // separate copy.
    ASSERT_TRUE(alphaBlend(r, {1, 0, 2, 3}, r, {0, 0, 2, 3}));
    EXPECT_EQ(r, separate);
    EXPECT_EQ(r.at(2, 0), kHalf); // kHalf over kClear
}

TEST(CopyRect, ClippedToBothRasters) {
    const Raster src = raster3x3(kSrc);
    {
        Raster dst(3, 3, kBack);
        copyRect(dst, 1, 1, src, src.rect());
        // Copying replaces pixels outright: the kClear at the end overwrites kBack rather than
        // blending over it.
        expectPixels(dst, {kBack, kBack, kBack, kBack, kOpaque, kHalf, kBack, kHalf, kClear});
    }
    {
        // A source rectangle reaching past src is cut, and the destination point moves with it.
        Raster dst(3, 3, kBack);
        // The rectangle is cut to x 0..1, y 1..2. Source (0, 1) lands at destination (1, 0),
        // shifted by the cut-off column.
        copyRect(dst, 0, 0, src, {-1, 1, 3, 5});
        expectPixels(dst, {kBack, kHalf, kClear, kBack, kClear, kOpaque, kBack, kBack, kBack});
    }
    {
        Raster dst(3, 3, kBack);
        // Only source column 2 (kClear, kOpaque, kHalf) stays on the destination, at column 0.
        copyRect(dst, -2, 0, src, src.rect());
        expectPixels(dst, {kClear, kBack, kBack, kOpaque, kBack, kBack, kHalf, kBack, kBack});
    }
}

TEST(CopyRect, OverlappingWithinOneRaster) {
    Raster r = raster3x3(kSrc);
    // Rows 1 and 2 must hold the original rows 0 and 1, as if the source were read before anything
    // was written.
    copyRect(r, 0, 1, r, {0, 0, 3, 2}); // shift down one row
    expectPixels(r, {kOpaque, kHalf, kClear, kOpaque, kHalf, kClear, kHalf, kClear, kOpaque});
    Raster s = raster3x3(kSrc);
    copyRect(s, 0, 0, s, {1, 0, 2, 3}); // shift left one column
    expectPixels(s, {kHalf, kClear, kClear, kClear, kOpaque, kOpaque, kOpaque, kHalf, kHalf});
}

} // namespace
} // namespace km
