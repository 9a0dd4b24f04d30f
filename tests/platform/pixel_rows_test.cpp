#include "platform/pixel_rows.h"

#include <gtest/gtest.h>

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

TEST(RowKernels, EveryLengthAndOffsetTouchesExactlyItsPixels) {
    // Lengths around the vector widths, starting at odd offsets: pixels outside the run keep
    // their guard value, pixels inside equal the one-pixel functions.
    constexpr Pixel kGuard = 0xDEADBEEF;
    for (RowKernel k : availableKernels()) {
        SCOPED_TRACE(name(k));
        for (std::size_t n = 0; n <= 37; ++n)
            for (std::size_t off = 0; off < 3; ++off) {
                std::vector<Pixel> src(n + 6), dst(n + 6, kGuard), pre(n + 6, kGuard);
                for (std::size_t i = 0; i < src.size(); ++i)
                    src[i] = premultiply(makePixel(int(i * 37 % 256), int(i * 11 % 256),
                                                   int(i * 5 % 256), int(i * 53 % 256)));
                std::vector<Pixel> want = dst, wantPre = pre;
                for (std::size_t i = off; i < off + n; ++i) {
                    want[i] = blendOver(src[i], dst[i]);
                    wantPre[i] = premultiply(src[i]);
                }
                blendRowOver(k, dst.data() + off, src.data() + off, n);
                premultiplyRow(k, pre.data() + off, src.data() + off, n);
                ASSERT_EQ(dst, want) << "n=" << n << " offset=" << off;
                ASSERT_EQ(pre, wantPre) << "n=" << n << " offset=" << off;
            }
    }
}

} // namespace
} // namespace km
