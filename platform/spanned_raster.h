#pragma once
// A premultiplied picture that knows, row by row, where it is transparent: features sit in
// large transparent surroundings, and a blend need not touch them.
#include <vector>

#include "platform/raster.h"

namespace km {

struct RowSpan {
    int begin = 0, end = 0; // columns [begin, end) hold every non-zero pixel of the row
    bool operator==(const RowSpan&) const = default;
};

// The span of a row of n premultiplied pixels; {n, n} when every pixel is 0.
RowSpan spanOf(const Pixel* row, int n);

struct SpannedRaster {
    Raster pixels; // premultiplied
    std::vector<RowSpan> spans;

    // Takes the pixels and finds each row's span.
    static SpannedRaster of(Raster premultiplied);
    // srcRect of src stretched bilinearly to w x h pixels (a plain cut when the sizes are
    // equal), transparent where nothing is drawn: blending it at (x, y) gives what
    // alphaBlend(dst, {x, y, w, h}, src.pixels, srcRect) gives. Its spans come from the
    // source's instead of being searched, so they may be a little wide where the rectangle cuts
    // a row. Null when that blend draws nothing.
    static SpannedRaster stretched(const SpannedRaster& src, Rect srcRect, int w, int h);
    std::size_t bytes() const;
};

// Source-over of the picture with its top-left corner at (x, y), clipped to dst: the same
// pixels as alphaBlend() with equal sizes, touching only the spans.
void blendSpanned(Raster& dst, int x, int y, const SpannedRaster& src);

} // namespace km
