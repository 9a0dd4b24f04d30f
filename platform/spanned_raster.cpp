/*
 * Builds and blends premultiplied pictures that carry, for each row, the column range holding
 * every non-zero pixel. of() searches each row with spanOf(), stretched() derives a resized
 * picture whose spans come from the source's, and blendSpanned() composites only those ranges onto
 * a destination. A picture's spans must describe its current pixels, so pixels written after of()
 * or stretched() leave the spans stale.
 */
#include "platform/spanned_raster.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/blend.h"
#include "platform/pixel_rows.h"
#include "platform/stretch_rows.h"

namespace km {

RowSpan spanOf(const Pixel* row, int n) {
    const std::size_t count = std::size_t(std::max(0, n));
    // When no pixel is found, lo equals count and the end search is skipped, giving {n, n}.
    const std::size_t lo = firstWith(row, count, 0xFFFFFFFFu);
    const std::size_t hi = lo == count ? lo : endWith(row, count, 0xFFFFFFFFu);
    return {int(lo), int(hi)};
}

SpannedRaster SpannedRaster::of(Raster premultiplied) {
    SpannedRaster s{std::move(premultiplied), {}};
    const Raster& r = s.pixels;
    s.spans.resize(std::size_t(std::max(0, r.height())));
    for (int y = 0; y < r.height(); ++y)
        s.spans[std::size_t(y)] = spanOf(r.row(y), r.width());
    return s;
}

SpannedRaster SpannedRaster::stretched(const SpannedRaster& src, Rect srcRect, int w, int h) {
    if (!blendDraws({0, 0, w, h}, src.pixels, srcRect))
        return {};
    SpannedRaster out{Raster(w, h, Raster::Uninitialized{}), std::vector<RowSpan>(std::size_t(h))};
    // Equal sizes copy the rectangle and cut each source span to it, re-based to column 0; e.g.
    // span {3, 10} with srcRect.x 5 and w 4 gives {0, 4}, and a span missing the rectangle becomes
    // {0, 0}.
    if (w == srcRect.w && h == srcRect.h) {
        for (int y = 0; y < h; ++y) {
            std::memcpy(out.pixels.row(y), src.pixels.row(srcRect.y + y) + srcRect.x,
                        std::size_t(w) * sizeof(Pixel));
            const RowSpan s = src.spans[std::size_t(srcRect.y + y)];
            const int lo = std::max(s.begin, srcRect.x) - srcRect.x;
            const int hi = std::min(s.end, srcRect.x + w) - srcRect.x;
            out.spans[std::size_t(y)] = lo < hi ? RowSpan{lo, hi} : RowSpan{};
        }
        return out;
    }
    // Each row is written once: the stretch fills its columns, the rest are cleared here.
    BilinearRows stretch(src.pixels, srcRect, {0, 0, w, h}, {0, w}, {0, h}, false, &src.spans);
    for (int y = 0; y < h; ++y) {
        Pixel* row = out.pixels.row(y);
        const auto [from, to] = stretch.row(y, row);
        // Columns outside [from, to) are left unwritten by the stretch, and the raster was made
        // uninitialized.
        std::fill(row, row + from, Pixel(0));
        std::fill(row + to, row + w, Pixel(0));
        out.spans[std::size_t(y)] = {int(from), int(to)};
    }
    return out;
}

std::size_t SpannedRaster::bytes() const {
    return pixels.pixelCount() * sizeof(Pixel) + spans.size() * sizeof(RowSpan);
}

void blendSpanned(Raster& dst, int x, int y, const SpannedRaster& src) {
    const Raster& s = src.pixels;
    // Rows and columns of src that land on dst (64-bit: x + width may pass INT_MAX).
    const int r0 = int(std::max<std::int64_t>(0, -std::int64_t(y)));
    const int r1 = int(std::min<std::int64_t>(s.height(), std::int64_t(dst.height()) - y));
    const std::int64_t c0 = std::max<std::int64_t>(0, -std::int64_t(x));
    const std::int64_t c1 = std::min<std::int64_t>(s.width(), std::int64_t(dst.width()) - x);
    for (int r = r0; r < r1; ++r) {
        const RowSpan span = src.spans[std::size_t(r)];
        std::int64_t lo = std::max<std::int64_t>(span.begin, c0);
        std::int64_t hi = std::min<std::int64_t>(span.end, c1);
        if (lo >= hi)
            continue;
        // Widened to whole groups of 8 where the row allows: the pixels around a span are
        // transparent, which leaves the destination as it is, and the kernels' tails are slow.
        const std::int64_t whole = (hi - lo + 7) / 8 * 8;
        // E.g. span [5, 8) gives whole 8, so hi becomes 13; if c1 is 10, hi is 10 and lo moves
        // back to 2, staying within [c0, c1).
        hi = std::min(c1, lo + whole);
        lo = std::max(c0, hi - whole);
        if (lo < hi)
            blendRowOver(dst.row(int(y + r)) + (x + lo), s.row(r) + lo, std::size_t(hi - lo));
    }
}

} // namespace km
