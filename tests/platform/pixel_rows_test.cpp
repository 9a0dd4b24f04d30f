#include "platform/pixel_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/blend.h"

namespace km {
namespace {

// round(x / 255) for x >= 0: 255 is odd, so no quotient lies halfway.
int div255(int x) {
    return (x + 127) / 255;
}

const char* name(RowKernel k) {
    switch (k) {
    case RowKernel::Scalar:
        return "scalar";
    case RowKernel::Sse2:
        return "SSE2";
    case RowKernel::Avx2:
        return "AVX2";
    }
    return "?";
}

std::vector<RowKernel> availableKernels() {
    std::vector<RowKernel> ks;
    for (RowKernel k : {RowKernel::Scalar, RowKernel::Sse2, RowKernel::Avx2})
        if (rowKernelAvailable(k))
            ks.push_back(k);
    return ks;
}

// Channels of a test source pixel carry c, 255 - c and c ^ 0x55, so every colour value meets
// every alpha in each channel, colours above their alpha (not premultiplied) included.
Pixel sourceOf(int c, int a) {
    return makePixel(c, 255 - c, c ^ 0x55, a);
}
Pixel destinationOf(int d) {
    return makePixel(d, 255 - d, d ^ 0xAA, d);
}

TEST(BlendRowOver, EverySourceValueAlphaAndDestinationValue) {
    for (RowKernel k : availableKernels()) {
        SCOPED_TRACE(name(k));
        std::vector<Pixel> src(256), dst(256), expected(256), onePixel(256);
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c) {
                const Pixel s = sourceOf(c, a);
                for (int d = 0; d < 256; ++d) {
                    const Pixel old = destinationOf(d);
                    auto want = [&](int sc, int dc) {
                        return std::min(255, sc + div255(dc * (255 - a)));
                    };
                    src[std::size_t(d)] = s;
                    dst[std::size_t(d)] = old;
                    expected[std::size_t(d)] =
                        makePixel(want(pixelR(s), pixelR(old)), want(pixelG(s), pixelG(old)),
                                  want(pixelB(s), pixelB(old)), want(a, pixelA(old)));
                    onePixel[std::size_t(d)] = blendOver(s, old); // the same rule, one pixel
                }
                blendRowOver(k, dst.data(), src.data(), dst.size());
                ASSERT_EQ(dst, expected) << "c=" << c << " a=" << a;
                ASSERT_EQ(onePixel, expected) << "c=" << c << " a=" << a;
            }
    }
}

TEST(PremultiplyRow, EveryValueAndAlpha) {
    for (RowKernel k : availableKernels()) {
        SCOPED_TRACE(name(k));
        std::vector<Pixel> row(256);
        for (int a = 0; a < 256; ++a) {
            for (int c = 0; c < 256; ++c)
                row[std::size_t(c)] = sourceOf(c, a);
            premultiplyRow(k, row.data(), row.data(), row.size()); // in place
            for (int c = 0; c < 256; ++c) {
                const Pixel s = sourceOf(c, a);
                const Pixel expected = makePixel(div255(pixelR(s) * a), div255(pixelG(s) * a),
                                                 div255(pixelB(s) * a), a);
                ASSERT_EQ(row[std::size_t(c)], expected) << "c=" << c << " a=" << a;
            }
        }
    }
}

// The two-stage bilinear rule with a vertical weight of 0: top = c0 (256 - f) + c1 f, then
// (top x 256 + 2^15) >> 16. The kernel takes a shortcut; it must land on the same value.
TEST(MixRow, EveryWeightAndPairOfValues) {
    for (RowKernel k : availableKernels()) {
        SCOPED_TRACE(name(k));
        // Source row: pixel v carries v in each channel, so a tap pair (c0, c1) reads two values.
        std::vector<Pixel> row(256);
        for (int v = 0; v < 256; ++v)
            row[std::size_t(v)] = makePixel(v, 255 - v, v ^ 0x5A, v);
        std::vector<ColumnTap> taps(256);
        std::vector<Pixel> out(256);
        std::vector<std::uint16_t> top(4 * 256);
        for (int f = 0; f < 256; ++f)
            for (int c0 = 0; c0 < 256; ++c0) {
                for (int c1 = 0; c1 < 256; ++c1)
                    taps[std::size_t(c1)] = {c0, c1, std::uint32_t(f)};
                mixRow(k, out.data(), row.data(), taps.data(), taps.size());
                mixRowWide(k, top.data(), row.data(), taps.data(), taps.size());
                for (int c1 = 0; c1 < 256; ++c1) {
                    const Pixel p0 = row[std::size_t(c0)], p1 = row[std::size_t(c1)];
                    // The first stage alone, lanes in byte order B, G, R, A.
                    for (int c = 0; c < 4; ++c) {
                        const int a = int(p0 >> (8 * c)) & 255, b = int(p1 >> (8 * c)) & 255;
                        ASSERT_EQ(top[std::size_t(4 * c1 + c)], a * (256 - f) + b * f)
                            << "f=" << f << " c0=" << c0 << " c1=" << c1;
                    }
                    auto want = [f](int a, int b) {
                        const int top = a * (256 - f) + b * f;
                        return (top * 256 + 32768) >> 16;
                    };
                    const Pixel expected =
                        makePixel(want(pixelR(p0), pixelR(p1)), want(pixelG(p0), pixelG(p1)),
                                  want(pixelB(p0), pixelB(p1)), want(pixelA(p0), pixelA(p1)));
                    ASSERT_EQ(out[std::size_t(c1)], expected)
                        << "f=" << f << " c0=" << c0 << " c1=" << c1;
                }
            }
    }
}

// Neighbouring taps: the row alternates c0 with every value, so the columns mix every pair
// (c0, v) and (v, c0) at every weight; results as the gathered kernels' rule above.
TEST(MixRowAdjacent, EveryWeightAndPairOfValues) {
    constexpr std::size_t kColumns = 512;
    std::vector<Pixel> row(kColumns + 1), out(kColumns);
    std::vector<std::uint16_t> f4(4 * kColumns), top(4 * kColumns);
    auto valueOf = [](int v) { return makePixel(v, 255 - v, v ^ 0x5A, v); };
    for (RowKernel k : availableKernels()) {
        SCOPED_TRACE(name(k));
        for (int f = 0; f < 256; ++f) {
            std::fill(f4.begin(), f4.end(), std::uint16_t(f));
            for (int c0 = 0; c0 < 256; ++c0) {
                for (std::size_t j = 0; j <= kColumns; ++j)
                    row[j] = j % 2 ? valueOf(int(j / 2)) : valueOf(c0);
                mixRowAdjacent(k, out.data(), row.data(), f4.data(), kColumns);
                mixRowWideAdjacent(k, top.data(), row.data(), f4.data(), kColumns);
                for (std::size_t i = 0; i < kColumns; ++i) {
                    const Pixel p0 = row[i], p1 = row[i + 1];
                    Pixel expected = 0;
                    for (int c = 0; c < 4; ++c) {
                        const int a = int(p0 >> (8 * c)) & 255, b = int(p1 >> (8 * c)) & 255;
                        const int first = a * (256 - f) + b * f;
                        ASSERT_EQ(top[4 * i + std::size_t(c)], first)
                            << "f=" << f << " c0=" << c0 << " column " << i;
                        expected |= Pixel((first * 256 + 32768) >> 16) << (8 * c);
                    }
                    ASSERT_EQ(out[i], expected) << "f=" << f << " c0=" << c0 << " column " << i;
                }
            }
        }
    }
}

// The second stage over every first-stage value (0 .. 255 x 256) and every weight.
TEST(MixRowsVertical, EveryPairOfFirstStageValuesAndWeight) {
    constexpr int kTop = 255 * 256;
    const std::size_t lanes = (kTop + 1 + 3) / 4 * 4;
    std::vector<std::uint16_t> upper(lanes), lower(lanes);
    for (std::size_t i = 0; i < lanes; ++i) {
        upper[i] = std::uint16_t(std::min<std::size_t>(i, kTop));
        lower[i] = std::uint16_t(kTop - upper[i] / 2 - (i * 7919) % 200);
    }
    std::vector<Pixel> out(lanes / 4);
    for (RowKernel k : availableKernels()) {
        SCOPED_TRACE(name(k));
        for (std::uint32_t fy = 0; fy < 256; ++fy) {
            mixRowsVertical(k, out.data(), upper.data(), lower.data(), fy, out.size());
            for (std::size_t i = 0; i < lanes; ++i) {
                const std::uint32_t want = (upper[i] * (256 - fy) + lower[i] * fy + 0x8000) >> 16;
                ASSERT_EQ((out[i / 4] >> (8 * (i % 4))) & 0xFF, want)
                    << "fy=" << fy << " upper=" << upper[i] << " lower=" << lower[i];
            }
        }
    }
}

TEST(RowKernels, EveryLengthAndOffsetTouchesExactlyItsPixels) {
    // Lengths around the vector widths, starting at odd offsets: pixels outside the run keep
    // their guard value, pixels inside equal the one-pixel functions.
    constexpr Pixel kGuard = 0xDEADBEEF;
    for (RowKernel k : availableKernels()) {
        SCOPED_TRACE(name(k));
        for (std::size_t n = 0; n <= 37; ++n)
            for (std::size_t off = 0; off < 3; ++off) {
                std::vector<Pixel> src(n + 8), dst(n + 6, kGuard), pre(n + 6, kGuard);
                for (std::size_t i = 0; i < src.size(); ++i)
                    src[i] = premultiply(makePixel(int(i * 37 % 256), int(i * 11 % 256),
                                                   int(i * 5 % 256), int(i * 53 % 256)));
                std::vector<Pixel> want = dst, wantPre = pre, mixed(n + 6, kGuard);
                std::vector<ColumnTap> taps(n + 6);
                std::vector<Pixel> wantMixed = mixed;
                for (std::size_t i = off; i < off + n; ++i) {
                    want[i] = blendOver(src[i], dst[i]);
                    wantPre[i] = premultiply(src[i]);
                    // Odd lengths: taps out of order, as no stretch makes them; even ones:
                    // neighbouring taps with a skip after column 9, as a stretch by a pixel
                    // makes them. Each column reads its own pair.
                    const int at = int(i) + (i > 9 ? 1 : 0);
                    taps[i] =
                        n % 2 ? ColumnTap{int((i * 7) % src.size()), int((i * 3 + 1) % src.size()),
                                          std::uint32_t(i * 29 % 256)}
                              : ColumnTap{at, at + 1, std::uint32_t(i * 29 % 256)};
                    Pixel one;
                    mixRow(RowKernel::Scalar, &one, src.data(), &taps[i], 1);
                    wantMixed[i] = one;
                }
                // Two first-stage rows mixed vertically: the tails too must land on each pixel.
                std::vector<std::uint16_t> up(4 * (n + 6), 7), down(4 * (n + 6), 9);
                std::vector<std::uint16_t> wantUp = up;
                mixRowWide(RowKernel::Scalar, wantUp.data() + 4 * off, src.data(),
                           taps.data() + off, n);
                mixRowWide(k, up.data() + 4 * off, src.data(), taps.data() + off, n);
                ASSERT_EQ(up, wantUp) << "n=" << n << " offset=" << off;
                std::vector<Pixel> vert(n + 6, kGuard), wantVert = vert;
                mixRowsVertical(RowKernel::Scalar, wantVert.data() + off, up.data() + 4 * off,
                                down.data() + 4 * off, 77, n);
                mixRowsVertical(k, vert.data() + off, up.data() + 4 * off, down.data() + 4 * off,
                                77, n);
                ASSERT_EQ(vert, wantVert) << "n=" << n << " offset=" << off;
                // Neighbouring taps from column off on, each with its own weight.
                std::vector<std::uint16_t> f4(4 * (n + 6));
                std::vector<ColumnTap> adjacentTaps(n + 6);
                std::vector<Pixel> adjacent(n + 6, kGuard), wantAdjacent = adjacent;
                for (std::size_t i = off; i < off + n; ++i) {
                    const std::uint32_t f = std::uint32_t((i * 83 + n) % 256);
                    std::fill_n(f4.begin() + std::ptrdiff_t(4 * i), 4, std::uint16_t(f));
                    adjacentTaps[i] = {int(i), int(i) + 1, f};
                }
                mixRow(RowKernel::Scalar, wantAdjacent.data() + off, src.data(),
                       adjacentTaps.data() + off, n);
                mixRowAdjacent(k, adjacent.data() + off, src.data() + off, f4.data() + 4 * off, n);
                ASSERT_EQ(adjacent, wantAdjacent) << "n=" << n << " offset=" << off;
                std::vector<std::uint16_t> wideAdjacent(4 * (n + 6), 3), wantWide = wideAdjacent;
                mixRowWide(RowKernel::Scalar, wantWide.data() + 4 * off, src.data(),
                           adjacentTaps.data() + off, n);
                mixRowWideAdjacent(k, wideAdjacent.data() + 4 * off, src.data() + off,
                                   f4.data() + 4 * off, n);
                ASSERT_EQ(wideAdjacent, wantWide) << "n=" << n << " offset=" << off;

                blendRowOver(k, dst.data() + off, src.data() + off, n);
                premultiplyRow(k, pre.data() + off, src.data() + off, n);
                mixRow(k, mixed.data() + off, src.data(), taps.data() + off, n);
                ASSERT_EQ(dst, want) << "n=" << n << " offset=" << off;
                ASSERT_EQ(pre, wantPre) << "n=" << n << " offset=" << off;
                ASSERT_EQ(mixed, wantMixed) << "n=" << n << " offset=" << off;
            }
    }
}

TEST(FirstWithEndWith, FindTheEdgesOfWhatTheMaskSees) {
    // Rows of every length up to 21 with one or two marked pixels anywhere, marked either as a
    // whole pixel or only in alpha.
    for (std::size_t n = 0; n <= 21; ++n)
        for (std::size_t a = 0; a <= n; ++a)
            for (std::size_t b = a; b <= n; ++b) {
                std::vector<Pixel> row(n + 1, 0);
                row[n] = 0xFFFFFFFF; // beyond the row: never seen
                if (a < n)
                    row[a] = 0x00000001; // colour only: seen by the whole-pixel mask
                if (b < n)
                    row[b] = 0x01000000;
                const std::size_t last = b < n ? b : a;
                const bool any = a < n || b < n;
                ASSERT_EQ(firstWith(row.data(), n, 0xFFFFFFFFu), a < n ? a : (b < n ? b : n))
                    << n << " " << a << " " << b;
                ASSERT_EQ(endWith(row.data(), n, 0xFFFFFFFFu), any ? last + 1 : 0)
                    << n << " " << a << " " << b;
                ASSERT_EQ(firstWith(row.data(), n, 0xFF000000u), b < n ? b : n)
                    << n << " " << a << " " << b;
                ASSERT_EQ(endWith(row.data(), n, 0xFF000000u), b < n ? b + 1 : 0)
                    << n << " " << a << " " << b;
            }
}

} // namespace
} // namespace km
