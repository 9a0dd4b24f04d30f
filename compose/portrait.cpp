/*
 * Builds the load-time canvas: a vertical background gradient, the off-screen composite started
 * from that gradient, two white canvases and a fully transparent decoration layer. keeps() maps a
 * category to its keep flag.
 */
#include "compose/portrait.h"

namespace km {

bool Portrait::keeps(Category c) const {
    // A negative keepIndex means the category has no keep flag, so it is never kept.
    const int i = categoryInfo(c).keepIndex;
    return i >= 0 && keep[std::size_t(i)];
}

Raster backgroundGradient() {
    constexpr int kTop[3] = {119, 163, 196}; // r, g, b of the top row
    constexpr int kWhiteRow = 194;
    Raster r(kCanvasWidth, kCanvasHeight, makePixel(255, 255, 255));
    for (int y = 0; y < kWhiteRow; ++y) {
        // c(y) = c0 + (255 - c0) x y / 194, rounded
        int c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = kTop[i] + ((255 - kTop[i]) * y * 2 + kWhiteRow) / (2 * kWhiteRow);
        const Pixel p = makePixel(c[0], c[1], c[2]);
        Pixel* row = r.row(y);
        for (int x = 0; x < kCanvasWidth; ++x)
            row[x] = p;
    }
    return r;
}

void emptyDecorations(Canvas& c) {
    c.PicRGB.assign(Raster(kCanvasWidth, kCanvasHeight, kDecorationFill));
    // Zero opacity in the red channel makes the decoration layer invisible, whatever its colour.
    c.PicA.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0)));
}

Canvas::Canvas() = default;

Canvas Canvas::atLoad() {
    Canvas c;
    const Pixel white = makePixel(255, 255, 255);
    c.Picbeijing.assign(backgroundGradient());
    c.offscreen = c.Picbeijing.persistent;
    c.Pichuaban = Surface(kCanvasWidth, kCanvasHeight, white);
    c.Pichuaban1 = Surface(kCanvasWidth, kCanvasHeight, white);
    emptyDecorations(c);
    return c;
}

} // namespace km
