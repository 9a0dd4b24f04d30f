#include "platform/spanned_raster.h"

#include <algorithm>
#include <cstdint>

#include "platform/pixel_rows.h"

namespace km {

SpannedRaster SpannedRaster::of(Raster premultiplied) {
    SpannedRaster s{std::move(premultiplied), {}};
    const Raster& r = s.pixels;
    s.spans.resize(std::size_t(std::max(0, r.height())));
    for (int y = 0; y < r.height(); ++y) {
        const Pixel* p = r.row(y);
        const std::size_t n = std::size_t(r.width());
        const std::size_t lo = firstWith(p, n, 0xFFFFFFFFu);
        const std::size_t hi = lo == n ? lo : endWith(p, n, 0xFFFFFFFFu);
        s.spans[std::size_t(y)] = {int(lo), int(hi)};
    }
    return s;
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
        hi = std::min(c1, lo + whole);
        lo = std::max(c0, hi - whole);
        if (lo < hi)
            blendRowOver(dst.row(int(y + r)) + (x + lo), s.row(r) + lo, std::size_t(hi - lo));
    }
}

} // namespace km
