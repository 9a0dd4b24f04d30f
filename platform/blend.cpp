#include "platform/blend.h"

#include "platform/pixel_rows.h"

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

// One destination column (or row) of a stretch.
using Tap = ColumnTap;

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
        Tap& t = taps[std::size_t(i)];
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

// Bilinear interpolation, weights fx, fy in 1/256:
//   c = (c00 (256-fx)(256-fy) + c10 fx (256-fy) + c01 (256-fx) fy + c11 fx fy + 2^15) / 2^16
// computed as a horizontal pass per source row, top = c00 (256-fx) + c10 fx (at most 65280,
// kept in 16-bit lanes), then a vertical pass per pixel, (top (256-fy) + bottom fy + 2^15) >> 16
// (below 2^24). A convex mix of premultiplied pixels stays premultiplied (colour never exceeds
// alpha).
struct HorizontalRow {
    int source = -1;
    std::size_t begin = 0, end = 0; // columns that may be non-zero; the rest hold 0
    std::vector<std::uint16_t> top; // B, G, R, A of each column
};

// The columns of a source row that hold anything: features sit in large transparent
// surroundings, and a stretch need not touch those.
struct RowExtent {
    int lo = 0, hi = -1; // inclusive; lo > hi when the row is empty
};

RowExtent rowExtent(const Raster& src, int sy, int x0, int x1) {
    const Pixel* row = src.row(sy) + x0;
    const std::size_t n = std::size_t(x1 - x0);
    const std::size_t lo = firstWith(row, n, 0xFF000000u);
    if (lo == n)
        return {};
    return {x0 + int(lo), x0 + int(endWith(row, n, 0xFF000000u)) - 1};
}

// Destination columns whose taps reach into [lo, hi]; taps grow with the column index.
std::pair<std::size_t, std::size_t> tapRange(const std::vector<Tap>& cols, RowExtent e) {
    if (e.lo > e.hi)
        return {0, 0};
    const auto first =
        std::partition_point(cols.begin(), cols.end(), [&](const Tap& t) { return t.i1 < e.lo; });
    const auto last =
        std::partition_point(first, cols.end(), [&](const Tap& t) { return t.i0 <= e.hi; });
    return {std::size_t(first - cols.begin()), std::size_t(last - cols.begin())};
}

// With straight set the source has straight alpha and each tap is premultiplied as it is read.
void interpolateRow(HorizontalRow& h, const Raster& src, int sy, const std::vector<Tap>& cols,
                    RowExtent extent, bool straight) {
    h.source = sy;
    if (h.top.size() != 4 * cols.size()) {
        h.top.assign(4 * cols.size(), 0);
        h.begin = h.end = 0;
    }
    // Clear what the previous row wrote, then write this row's columns.
    std::fill(h.top.begin() + std::ptrdiff_t(4 * h.begin),
              h.top.begin() + std::ptrdiff_t(4 * h.end), std::uint16_t(0));
    std::tie(h.begin, h.end) = tapRange(cols, extent);
    const Pixel* row = src.row(sy);
    if (!straight) {
        mixRowWide(h.top.data() + 4 * h.begin, row, cols.data() + h.begin, h.end - h.begin);
        return;
    }
    for (std::size_t i = h.begin; i < h.end; ++i) {
        const Tap& t = cols[i];
        const Pixel p0 = premultiply(row[t.i0]), p1 = premultiply(row[t.i1]);
        for (int c = 0; c < 4; ++c)
            h.top[4 * i + std::size_t(c)] = std::uint16_t(((p0 >> (8 * c)) & 0xFF) * (256 - t.f) +
                                                          ((p1 >> (8 * c)) & 0xFF) * t.f);
    }
}

struct Span {
    std::int64_t begin, end; // clipped destination range
};

Span clipSpan(int start, int len, int limit) {
    const std::int64_t b = std::max<std::int64_t>(start, 0);
    const std::int64_t e = std::min<std::int64_t>(std::int64_t(start) + len, limit);
    return {b, std::max(b, e)};
}

// The rows of a bilinear stretch of src's rectangle onto dstRect, for the destination columns
// xs and rows ys (already clipped).
class BilinearRows {
  public:
    BilinearRows(const Raster& src, Rect srcRect, Rect dstRect, Span xs, Span ys, bool straight)
        : src_(src), srcRect_(srcRect), ys_(ys), straight_(straight),
          cols_(bilinearTaps(xs.begin - dstRect.x, xs.end - xs.begin, dstRect.w, srcRect.x,
                             srcRect.w)),
          rows_(bilinearTaps(ys.begin - dstRect.y, ys.end - ys.begin, dstRect.h, srcRect.y,
                             srcRect.h)),
          extents_(std::size_t(srcRect.h)) {
        for (int r = 0; r < srcRect.h; ++r)
            extents_[std::size_t(r)] =
                rowExtent(src, srcRect.y + r, srcRect.x, srcRect.x + srcRect.w);
    }

    // Destination row y (within ys): writes the premultiplied pixels of columns [from, to)
    // (counted from xs.begin) into out and returns from and to; outside them the row is
    // transparent and out is not written.
    std::pair<std::size_t, std::size_t> row(std::int64_t y, Pixel* out) {
        const Tap& ty = rows_[std::size_t(y - ys_.begin)];
        if (ty.f == 0 && !straight_) {
            // fy = 0: (top x 256 + 2^15) >> 16 = (top + 128) >> 8, the horizontal mix alone,
            // made straight from the source row.
            const auto [from, to] = tapRange(cols_, extentOf(ty.i0));
            mixRow(out + from, src_.row(ty.i0), cols_.data() + from, to - from);
            return {from, to};
        }
        // Neighbouring destination rows mostly share their source rows, so keep the last two.
        if (upper_.source != ty.i0 && lower_.source == ty.i0)
            std::swap(upper_, lower_);
        if (upper_.source != ty.i0)
            interpolateRow(upper_, src_, ty.i0, cols_, extentOf(ty.i0), straight_);
        if (ty.f != 0 && lower_.source != ty.i1)
            interpolateRow(lower_, src_, ty.i1, cols_, extentOf(ty.i1), straight_);
        // With fy = 0 the lower row does not count; reading the upper one again keeps it simple.
        const std::uint16_t* up = upper_.top.data();
        const std::uint16_t* down = ty.f ? lower_.top.data() : up;
        std::size_t from = upper_.begin, to = upper_.end;
        if (ty.f != 0 && lower_.begin < lower_.end) {
            from = from < to ? std::min(from, lower_.begin) : lower_.begin;
            to = std::max(to, lower_.end);
        }
        if (from < to)
            mixRowsVertical(out + from, up + 4 * from, down + 4 * from, ty.f, to - from);
        return {from, std::max(from, to)};
    }

  private:
    RowExtent extentOf(int sy) const { return extents_[std::size_t(sy - srcRect_.y)]; }

    const Raster& src_;
    Rect srcRect_;
    Span ys_;
    bool straight_;
    std::vector<Tap> cols_, rows_;
    std::vector<RowExtent> extents_;
    HorizontalRow upper_, lower_;
};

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
        return blend(dst, dstRect, copy, srcRect, sampling, straight);
    }
    auto source = [straight](Pixel p) { return straight ? premultiply(p) : p; };

    const Span xs = clipSpan(dstRect.x, dstRect.w, dst.width());
    const Span ys = clipSpan(dstRect.y, dstRect.h, dst.height());
    if (xs.begin == xs.end || ys.begin == ys.end)
        return true;
    const int n = int(xs.end - xs.begin);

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

Raster stretchBilinear(const Raster& src, Rect srcRect, int w, int h) {
    const Rect dstRect{0, 0, w, h};
    if (!blendDraws(dstRect, src, srcRect))
        return {};
    // Each row is written once: the stretch fills its columns, the rest are cleared here.
    Raster out(w, h, Raster::Uninitialized{});
    BilinearRows stretch(src, srcRect, dstRect, {0, w}, {0, h}, false);
    for (int y = 0; y < h; ++y) {
        Pixel* row = out.row(y);
        const auto [from, to] = stretch.row(y, row);
        std::fill(row, row + from, Pixel(0));
        std::fill(row + to, row + w, Pixel(0));
    }
    return out;
}

void copyRect(Raster& dst, int dx, int dy, const Raster& src, Rect srcRect) {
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
