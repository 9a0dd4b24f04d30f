/*
 * Premultiplying a raster, source-over blending of a rectangle of one raster onto another, and
 * clipped block copies. alphaBlend and blendStraight both run through one internal blend: it
 * checks blendDraws, copies the source first if it is the destination, and clips the destination
 * rectangle to spans. It then takes one of three paths: equal sizes copy pixel for pixel, Nearest
 * uses precomputed index tables, and otherwise BilinearRows makes each stretched row. copyRect
 * clips against src and then dst, moving the other corner by the same amount each time.
 */
#include "platform/blend.h"

#include "platform/pixel_rows.h"
#include "platform/stretch_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace km {

namespace {

inline Pixel over(Pixel s, Pixel d) {
    return blendOver(s, d);
}

// Intersects [start, start + len) with [0, limit) in 64 bits, so start + len cannot overflow; an
// empty result has begin == end. Example: start -5, len 10, limit 3 gives {0, 3}.
Span clipSpan(int start, int len, int limit) {
    const std::int64_t b = std::max<std::int64_t>(start, 0);
    const std::int64_t e = std::min<std::int64_t>(std::int64_t(start) + len, limit);
    return {b, std::max(b, e)};
}

// Nearest source index: sStart + floor((k + 0.5) * sLen / dLen), always inside the rectangle.
std::vector<int> nearestTaps(std::int64_t kBegin, std::int64_t count, std::int64_t dLen, int sStart,
                             int sLen) {
    std::vector<int> idx(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        // Exact integer floor of (2k + 1) x sLen / (2 x dLen), with no floating rounding. Since k
        // < dLen the quotient is below sLen. Example: dLen 4, sLen 2 gives 0, 0, 1, 1.
        const __int128 num = (__int128(2) * (kBegin + i) + 1) * sLen;
        idx[std::size_t(i)] = sStart + int(num / (__int128(2) * dLen));
    }
    return idx;
}

} // namespace

void premultiply(Raster& r) {
    premultiplyRow(r.data(), r.data(), r.pixelCount());
}

bool blendDraws(Rect dstRect, const Raster& src, Rect srcRect) {
    if (dstRect.empty() || srcRect.empty())
        return false;
    return srcRect.x >= 0 && srcRect.y >= 0 && std::int64_t(srcRect.x) + srcRect.w <= src.width() &&
           std::int64_t(srcRect.y) + srcRect.h <= src.height();
}

namespace {

// The blend for both kinds of source; straight sources are premultiplied as they are read.
bool blend(Raster& dst, Rect dstRect, const Raster& src, Rect srcRect, Sampling sampling,
           bool straight) {
    if (!blendDraws(dstRect, src, srcRect))
        return false;
    if (&dst == &src) {
        // Blending a raster onto itself would read pixels already written.
        const Raster copy = src;
        // The copy is a different object, so this recursion happens only once.
        return blend(dst, dstRect, copy, srcRect, sampling, straight);
    }
    auto source = [straight](Pixel p) { return straight ? premultiply(p) : p; };

    const Span xs = clipSpan(dstRect.x, dstRect.w, dst.width());
    const Span ys = clipSpan(dstRect.y, dstRect.h, dst.height());
    // A valid draw that lies wholly outside dst still reports true.
    if (xs.begin == xs.end || ys.begin == ys.end)
        return true;
    const int n = int(xs.end - xs.begin);

    // Only this path skips alpha-0 source pixels; the stretched paths blend every tap.
    if (dstRect.w == srcRect.w && dstRect.h == srcRect.h) {
        const int sx = srcRect.x + int(xs.begin - dstRect.x);
        for (std::int64_t y = ys.begin; y < ys.end; ++y) {
            const Pixel* s = src.row(srcRect.y + int(y - dstRect.y)) + sx;
            Pixel* d = dst.row(int(y)) + xs.begin;
            for (int i = 0; i < n; ++i)
                if (s[i] >> 24) // alpha 0 leaves the destination as it is
                    d[i] = over(source(s[i]), d[i]);
        }
        return true;
    }

    // Offsets of the first visible destination pixel inside dstRect, so the taps start where
    // clipping begins rather than at the rectangle's origin.
    const std::int64_t kx = xs.begin - dstRect.x, ky = ys.begin - dstRect.y;
    if (sampling == Sampling::Nearest) {
        const std::vector<int> cols = nearestTaps(kx, n, dstRect.w, srcRect.x, srcRect.w);
        const std::vector<int> rows =
            nearestTaps(ky, ys.end - ys.begin, dstRect.h, srcRect.y, srcRect.h);
        for (std::int64_t y = ys.begin; y < ys.end; ++y) {
            const Pixel* s = src.row(rows[std::size_t(y - ys.begin)]);
            Pixel* d = dst.row(int(y)) + xs.begin;
            for (int i = 0; i < n; ++i)
                d[i] = over(source(s[cols[std::size_t(i)]]), d[i]);
        }
        return true;
    }

    // Each row call returns the sub-range [from, to) of the clipped span it filled; only those
    // columns are blended.
    BilinearRows stretch(src, srcRect, dstRect, xs, ys, straight);
    std::vector<Pixel> row(std::size_t(n), 0);
    for (std::int64_t y = ys.begin; y < ys.end; ++y) {
        const auto [from, to] = stretch.row(y, row.data());
        blendRowOver(dst.row(int(y)) + xs.begin + from, row.data() + from, to - from);
    }
    return true;
}

} // namespace

bool alphaBlend(Raster& dst, Rect dstRect, const Raster& src, Rect srcRect, Sampling sampling) {
    return blend(dst, dstRect, src, srcRect, sampling, false);
}

bool blendStraight(Raster& dst, Rect dstRect, const Raster& src, Rect srcRect, Sampling sampling) {
    return blend(dst, dstRect, src, srcRect, sampling, true);
}

void copyRect(Raster& dst, int dx, int dy, const Raster& src, Rect srcRect) {
    if (srcRect.empty())
        return;
    // Clip the source rectangle to src, moving the destination point along with it.
    std::int64_t sx0 = srcRect.x, sy0 = srcRect.y;
    std::int64_t sx1 = sx0 + srcRect.w, sy1 = sy0 + srcRect.h;
    std::int64_t tx = dx, ty = dy;
    if (sx0 < 0) {
        // Example: srcRect.x -3 with dx 10 starts the copy at source 0 and destination 13.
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
    // The width left in dst after tx caps how many source columns are copied.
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
