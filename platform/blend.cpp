#include "platform/blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace km {

namespace {

// round(x / 255) for 0 <= x <= 255 * 255. 255 is odd, so x / 255 never ends in exactly .5 and
// adding 127 before the floor division rounds to nearest.
inline std::uint32_t div255(std::uint32_t x) {
    return (x + 127) / 255;
}

// Source-over, premultiplied source, constant alpha 255: d := s + round(d * (255 - sa) / 255)
// per channel. The clamp only matters for sources whose colour exceeds their alpha.
inline Pixel over(Pixel s, Pixel d) {
    const std::uint32_t sa = s >> 24;
    if (sa == 255)
        return s;
    if (s == 0)
        return d;
    const std::uint32_t ia = 255 - sa;
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t c = ((s >> shift) & 0xFF) + div255(((d >> shift) & 0xFF) * ia);
        out |= std::min<std::uint32_t>(c, 255) << shift;
    }
    return out;
}

// One destination column (or row) of a stretch: the two source indices around the sample
// centre and the weight of the second one in 1/256.
struct Tap {
    int i0, i1;
    std::uint32_t f;
};

// Destination index k (0-based in the destination rectangle) has its centre at k + 0.5; it maps
// to source position sStart + (k + 0.5) * sLen / dLen - 0.5 (pixel centres at whole numbers),
// clamped to the source rectangle so nothing outside it is read.
std::vector<Tap> bilinearTaps(std::int64_t kBegin, std::int64_t count, std::int64_t dLen,
                              int sStart, int sLen) {
    std::vector<Tap> taps(static_cast<std::size_t>(count));
    const __int128 den = __int128(2) * dLen;
    const std::int64_t last = std::int64_t(sLen - 1) * 256;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t k = kBegin + i;
        // u = ((2k + 1) * sLen * 256 / (2 * dLen)) - 128, in 1/256 pixel, rounded to nearest.
        const __int128 num = (__int128(2) * k + 1) * sLen * 256;
        const std::int64_t u = std::int64_t((num + den / 2) / den) - 128;
        Tap &t = taps[std::size_t(i)];
        if (u <= 0) {
            t = {sStart, sStart, 0};
        } else if (u >= last) {
            t = {sStart + sLen - 1, sStart + sLen - 1, 0};
        } else {
            t.i0 = sStart + int(u >> 8);
            t.i1 = t.i0 + 1;
            t.f = std::uint32_t(u & 255);
        }
    }
    return taps;
}

// Nearest source index: sStart + floor((k + 0.5) * sLen / dLen), always inside the rectangle.
std::vector<int> nearestTaps(std::int64_t kBegin, std::int64_t count, std::int64_t dLen, int sStart,
                             int sLen) {
    std::vector<int> idx(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const __int128 num = (__int128(2) * (kBegin + i) + 1) * sLen;
        idx[std::size_t(i)] = sStart + int(num / (__int128(2) * dLen));
    }
    return idx;
}

// Bilinear mix of four premultiplied pixels, weights fx, fy in 1/256:
//   c = (c00 (256-fx)(256-fy) + c10 fx (256-fy) + c01 (256-fx) fy + c11 fx fy + 2^15) / 2^16
// A convex mix of premultiplied pixels stays premultiplied (colour never exceeds alpha).
inline Pixel mix4(Pixel p00, Pixel p10, Pixel p01, Pixel p11, std::uint32_t fx, std::uint32_t fy) {
    if ((p00 == p10 || fx == 0) && (p01 == p11 || fx == 0) && (p00 == p01 || fy == 0))
        return p00;
    const std::uint32_t gx = 256 - fx, gy = 256 - fy;
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t top = ((p00 >> shift) & 0xFF) * gx + ((p10 >> shift) & 0xFF) * fx;
        const std::uint32_t bot = ((p01 >> shift) & 0xFF) * gx + ((p11 >> shift) & 0xFF) * fx;
        out |= ((top * gy + bot * fy + 32768) >> 16) << shift;
    }
    return out;
}

struct Span {
    std::int64_t begin, end; // clipped destination range
};

Span clipSpan(int start, int len, int limit) {
    const std::int64_t b = std::max<std::int64_t>(start, 0);
    const std::int64_t e = std::min<std::int64_t>(std::int64_t(start) + len, limit);
    return {b, std::max(b, e)};
}

} // namespace

Pixel blendOver(Pixel premultipliedSrc, Pixel dst) { return over(premultipliedSrc, dst); }

Pixel premultiply(Pixel p) {
    const std::uint32_t a = p >> 24;
    if (a == 255)
        return p;
    if (a == 0)
        return 0;
    // c := round(c * A / 255)
    return (Pixel(a) << 24) | (div255(((p >> 16) & 0xFF) * a) << 16) |
           (div255(((p >> 8) & 0xFF) * a) << 8) | div255((p & 0xFF) * a);
}

void premultiply(Raster &r) {
    Pixel *p = r.data();
    Pixel *const end = p + r.pixelCount();
    for (; p != end; ++p)
        *p = premultiply(*p);
}

bool alphaBlend(Raster &dst, Rect dstRect, const Raster &src, Rect srcRect, Sampling sampling) {
    if (dstRect.empty() || srcRect.empty())
        return false;
    if (srcRect.x < 0 || srcRect.y < 0 || std::int64_t(srcRect.x) + srcRect.w > src.width() ||
        std::int64_t(srcRect.y) + srcRect.h > src.height())
        return false;
    if (&dst == &src) {
        // Blending a raster onto itself would read pixels already written.
        const Raster copy = src;
        return alphaBlend(dst, dstRect, copy, srcRect, sampling);
    }

    const Span xs = clipSpan(dstRect.x, dstRect.w, dst.width());
    const Span ys = clipSpan(dstRect.y, dstRect.h, dst.height());
    if (xs.begin == xs.end || ys.begin == ys.end)
        return true;
    const int n = int(xs.end - xs.begin);

    if (dstRect.w == srcRect.w && dstRect.h == srcRect.h) {
        const int sx = srcRect.x + int(xs.begin - dstRect.x);
        for (std::int64_t y = ys.begin; y < ys.end; ++y) {
            const Pixel *s = src.row(srcRect.y + int(y - dstRect.y)) + sx;
            Pixel *d = dst.row(int(y)) + xs.begin;
            for (int i = 0; i < n; ++i)
                d[i] = over(s[i], d[i]);
        }
        return true;
    }

    const std::int64_t kx = xs.begin - dstRect.x, ky = ys.begin - dstRect.y;
    if (sampling == Sampling::Nearest) {
        const std::vector<int> cols = nearestTaps(kx, n, dstRect.w, srcRect.x, srcRect.w);
        const std::vector<int> rows =
            nearestTaps(ky, ys.end - ys.begin, dstRect.h, srcRect.y, srcRect.h);
        for (std::int64_t y = ys.begin; y < ys.end; ++y) {
            const Pixel *s = src.row(rows[std::size_t(y - ys.begin)]);
            Pixel *d = dst.row(int(y)) + xs.begin;
            for (int i = 0; i < n; ++i)
                d[i] = over(s[cols[std::size_t(i)]], d[i]);
        }
        return true;
    }

    const std::vector<Tap> cols = bilinearTaps(kx, n, dstRect.w, srcRect.x, srcRect.w);
    const std::vector<Tap> rows =
        bilinearTaps(ky, ys.end - ys.begin, dstRect.h, srcRect.y, srcRect.h);
    for (std::int64_t y = ys.begin; y < ys.end; ++y) {
        const Tap &ty = rows[std::size_t(y - ys.begin)];
        const Pixel *r0 = src.row(ty.i0);
        const Pixel *r1 = src.row(ty.i1);
        Pixel *d = dst.row(int(y)) + xs.begin;
        for (int i = 0; i < n; ++i) {
            const Tap &tx = cols[std::size_t(i)];
            const Pixel s = mix4(r0[tx.i0], r0[tx.i1], r1[tx.i0], r1[tx.i1], tx.f, ty.f);
            d[i] = over(s, d[i]);
        }
    }
    return true;
}

void copyRect(Raster &dst, int dx, int dy, const Raster &src, Rect srcRect) {
    if (srcRect.empty())
        return;
    // Clip the source rectangle to src, moving the destination point along with it.
    std::int64_t sx0 = srcRect.x, sy0 = srcRect.y;
    std::int64_t sx1 = sx0 + srcRect.w, sy1 = sy0 + srcRect.h;
    std::int64_t tx = dx, ty = dy;
    if (sx0 < 0) {
        tx -= sx0;
        sx0 = 0;
    }
    if (sy0 < 0) {
        ty -= sy0;
        sy0 = 0;
    }
    sx1 = std::min<std::int64_t>(sx1, src.width());
    sy1 = std::min<std::int64_t>(sy1, src.height());
    // Then clip the destination to dst.
    if (tx < 0) {
        sx0 -= tx;
        tx = 0;
    }
    if (ty < 0) {
        sy0 -= ty;
        ty = 0;
    }
    sx1 = std::min<std::int64_t>(sx1, sx0 + (dst.width() - tx));
    sy1 = std::min<std::int64_t>(sy1, sy0 + (dst.height() - ty));
    if (sx1 <= sx0 || sy1 <= sy0)
        return;

    const std::size_t bytes = std::size_t(sx1 - sx0) * sizeof(Pixel);
    const int rows = int(sy1 - sy0);
    // Within one raster, walk rows away from the overlap; memmove handles overlap inside a row.
    const bool upward = &dst == &src && ty > sy0;
    for (int i = 0; i < rows; ++i) {
        const int r = upward ? rows - 1 - i : i;
        std::memmove(dst.row(int(ty) + r) + tx, src.row(int(sy0) + r) + sx0, bytes);
    }
}

} // namespace km
