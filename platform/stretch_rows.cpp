#include "platform/stretch_rows.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "platform/blend.h"

namespace km {

std::vector<Tap> bilinearTaps(std::int64_t kBegin, std::int64_t count, std::int64_t dLen,
                              int sStart, int sLen) {
    std::vector<Tap> taps(static_cast<std::size_t>(count));
    const __int128 den = __int128(2) * dLen;
    const std::int64_t last = std::int64_t(sLen - 1) * 256;
    // Every usual size fits 64 bits, whose division the processor does itself; the same
    // quotients either way (both truncate).
    auto magnitude = [](__int128 v) { return v < 0 ? -v : v; };
    const __int128 widest = std::max(magnitude(__int128(2) * kBegin + 1),
                                     magnitude(__int128(2) * (kBegin + count) - 1)) *
                            magnitude(sLen) * 256;
    const bool narrow = widest + den < INT64_MAX;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t k = kBegin + i;
        // u = ((2k + 1) * sLen * 256 / (2 * dLen)) - 128, in 1/256 pixel, rounded to nearest.
        std::int64_t u;
        if (narrow) {
            u = ((2 * k + 1) * sLen * 256 + dLen) / (2 * dLen) - 128;
        } else {
            const __int128 num = (__int128(2) * k + 1) * sLen * 256;
            u = std::int64_t((num + den / 2) / den) - 128;
        }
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

// Bilinear interpolation, weights fx, fy in 1/256:
//   c = (c00 (256-fx)(256-fy) + c10 fx (256-fy) + c01 (256-fx) fy + c11 fx fy + 2^15) / 2^16
// computed as a horizontal pass per source row, top = c00 (256-fx) + c10 fx (at most 65280,
// kept in 16-bit lanes), then a vertical pass per pixel, (top (256-fy) + bottom fy + 2^15) >> 16
// (below 2^24). A convex mix of premultiplied pixels stays premultiplied (colour never exceeds
// alpha).
namespace {

RowExtent rowExtent(const Raster& src, int sy, int x0, int x1) {
    const Pixel* row = src.row(sy) + x0;
    const std::size_t n = std::size_t(x1 - x0);
    const std::size_t lo = firstWith(row, n, 0xFF000000u);
    if (lo == n)
        return {};
    return {x0 + int(lo), x0 + int(endWith(row, n, 0xFF000000u)) - 1};
}

} // namespace

BilinearRows::BilinearRows(const Raster& src, Rect srcRect, Rect dstRect, Span xs, Span ys,
                           bool straight, const std::vector<RowSpan>* srcSpans)
    : src_(src), srcRect_(srcRect), ys_(ys), straight_(straight),
      cols_(bilinearTaps(xs.begin - dstRect.x, xs.end - xs.begin, dstRect.w, srcRect.x, srcRect.w)),
      rows_(bilinearTaps(ys.begin - dstRect.y, ys.end - ys.begin, dstRect.h, srcRect.y, srcRect.h)),
      extents_(std::size_t(srcRect.h)) {
    const int x0 = srcRect.x, x1 = srcRect.x + srcRect.w;
    for (int r = 0; r < srcRect.h; ++r) {
        RowExtent& e = extents_[std::size_t(r)];
        if (srcSpans) {
            // The row's span cut to the rectangle: a little wide at a cut, never narrow.
            const RowSpan s = (*srcSpans)[std::size_t(srcRect.y + r)];
            e = {std::max(s.begin, x0), std::min(s.end, x1) - 1};
        } else {
            e = rowExtent(src, srcRect.y + r, x0, x1);
        }
    }
    // For each source column x, the first destination column whose taps reach x or beyond
    // and the first whose taps both lie beyond x (taps grow with the column index).
    firstReaching_.resize(std::size_t(srcRect.w));
    firstPast_.resize(std::size_t(srcRect.w));
    for (std::size_t x = 0, reach = 0, past = 0; x < std::size_t(srcRect.w); ++x) {
        const int sx = x0 + int(x);
        while (reach < cols_.size() && cols_[reach].i1 < sx)
            ++reach;
        while (past < cols_.size() && cols_[past].i0 <= sx)
            ++past;
        firstReaching_[x] = reach;
        firstPast_[x] = past;
    }
    if (straight)
        return; // straight taps are premultiplied one by one
    // The longest run of columns whose taps are neighbours: i0 rising by one per column and
    // i1 = i0 + 1, or a weight of 0 (i1 is then not read, but row[i0 + 1] must still be in
    // the raster).
    std::size_t start = 0;
    for (std::size_t k = 0; k < cols_.size(); ++k) {
        const Tap& t = cols_[k];
        if (!(t.i1 == t.i0 + 1 || t.f == 0) || t.i0 + 1 >= src.width()) {
            start = k + 1;
            continue;
        }
        if (k > start && t.i0 != cols_[k - 1].i0 + 1)
            start = k;
        if (k + 1 - start > adjacentEnd_ - adjacentBegin_) {
            adjacentBegin_ = start;
            adjacentEnd_ = k + 1;
        }
    }
    f4_.resize(4 * (adjacentEnd_ - adjacentBegin_));
    for (std::size_t k = adjacentBegin_; k < adjacentEnd_; ++k)
        std::fill_n(f4_.begin() + std::ptrdiff_t(4 * (k - adjacentBegin_)), 4,
                    std::uint16_t(cols_[k].f));
}

std::pair<std::size_t, std::size_t> BilinearRows::columnsReaching(RowExtent e) const {
    if (e.lo > e.hi)
        return {0, 0};
    const std::size_t first = firstReaching_[std::size_t(e.lo - srcRect_.x)];
    return {first, std::max(first, firstPast_[std::size_t(e.hi - srcRect_.x)])};
}

// Columns [from, to) split into the gathered ones before and after the adjacent run and the
// run itself: gather(a, b) and adjacent(a, b, weights of column a).
template <class Gather, class Adjacent>
void BilinearRows::mixColumns(std::size_t from, std::size_t to, Gather gather,
                              Adjacent adjacent) const {
    const std::size_t a = std::max(from, std::min(adjacentBegin_, to));
    const std::size_t b = std::max(a, std::min(adjacentEnd_, to));
    if (from < a)
        gather(from, a);
    if (a < b)
        adjacent(a, b, f4_.data() + 4 * (a - adjacentBegin_));
    if (b < to)
        gather(b, to);
}

void BilinearRows::interpolate(HorizontalRow& h, int sy) {
    h.source = sy;
    if (h.top.size() != 4 * cols_.size()) {
        h.top.assign(4 * cols_.size(), 0);
        h.begin = h.end = 0;
    }
    // This row's columns are all written below; of the previous row's, clear those outside.
    const auto [begin, end] = columnsReaching(extentOf(sy));
    auto clear = [&](std::size_t a, std::size_t b) {
        if (a < b)
            std::fill(h.top.begin() + std::ptrdiff_t(4 * a), h.top.begin() + std::ptrdiff_t(4 * b),
                      std::uint16_t(0));
    };
    if (begin < end) {
        clear(h.begin, std::min(h.end, begin));
        clear(std::max(h.begin, end), h.end);
    } else {
        clear(h.begin, h.end);
    }
    h.begin = begin;
    h.end = end;
    const Pixel* row = src_.row(sy);
    std::uint16_t* top = h.top.data();
    if (!straight_) {
        mixColumns(
            h.begin, h.end,
            [&](std::size_t a, std::size_t b) {
                mixRowWide(top + 4 * a, row, cols_.data() + a, b - a);
            },
            [&](std::size_t a, std::size_t b, const std::uint16_t* f4) {
                mixRowWideAdjacent(top + 4 * a, row + cols_[a].i0, f4, b - a);
            });
        return;
    }
    for (std::size_t i = h.begin; i < h.end; ++i) {
        const Tap& t = cols_[i];
        const Pixel p0 = premultiply(row[t.i0]), p1 = premultiply(row[t.i1]);
        for (int c = 0; c < 4; ++c)
            top[4 * i + std::size_t(c)] = std::uint16_t(((p0 >> (8 * c)) & 0xFF) * (256 - t.f) +
                                                        ((p1 >> (8 * c)) & 0xFF) * t.f);
    }
}

std::pair<std::size_t, std::size_t> BilinearRows::row(std::int64_t y, Pixel* out) {
    const Tap& ty = rows_[std::size_t(y - ys_.begin)];
    if (ty.f == 0 && !straight_) {
        // fy = 0: (top x 256 + 2^15) >> 16 = (top + 128) >> 8, the horizontal mix alone,
        // made straight from the source row.
        const auto [from, to] = columnsReaching(extentOf(ty.i0));
        const Pixel* row = src_.row(ty.i0);
        mixColumns(
            from, to,
            [&](std::size_t a, std::size_t b) { mixRow(out + a, row, cols_.data() + a, b - a); },
            [&](std::size_t a, std::size_t b, const std::uint16_t* f4) {
                mixRowAdjacent(out + a, row + cols_[a].i0, f4, b - a);
            });
        return {from, to};
    }
    // Neighbouring destination rows mostly share their source rows, so keep the last two.
    if (upper_.source != ty.i0 && lower_.source == ty.i0)
        std::swap(upper_, lower_);
    if (upper_.source != ty.i0)
        interpolate(upper_, ty.i0);
    if (ty.f != 0 && lower_.source != ty.i1)
        interpolate(lower_, ty.i1);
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

} // namespace km
