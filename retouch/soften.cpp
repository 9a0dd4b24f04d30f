/*
 * Softens one brush step: each pixel in an 11 x 11 block around (x, y) is replaced by the 3 x 3
 * mean from src, and the block's bounds are returned.
 */
#include "retouch/soften.h"

#include <algorithm>

#include "retouch/rounding.h"

namespace km {

namespace {

constexpr Pixel kWhite = 0xFFFFFFFFu;

// Mean of the 3 x 3 pixels around (cx, cy), per channel floor(sum / 9).
Pixel boxMean(const Raster& src, int cx, int cy) {
    int r = 0, g = 0, b = 0;
    for (int y = cy - 1; y <= cy + 1; ++y) {
        const bool rowInside = y >= 0 && y < src.height();
        for (int x = cx - 1; x <= cx + 1; ++x) {
            // Neighbours outside src count as white, so means near the edge lighten.
            const Pixel p = rowInside && x >= 0 && x < src.width() ? src.at(x, y) : kWhite;
            r += pixelR(p);
            g += pixelG(p);
            b += pixelB(p);
        }
    }
    // Integer division floors: a channel sum of 2000 gives 222.
    return makePixel(r / 9, g / 9, b / 9);
}

} // namespace

Rect softenStep(Raster& dst, const Raster& src, double x, double y) {
    const int y0 = roundEven(y - 5), y1 = roundEven(y + 5);
    int left = 1 << 30, right = -(1 << 30);
    for (double xp = x - 5; xp <= x + 5; xp += 1) {
        // Positions below 1 are raised to 1, so column 0 and row 0 are never written.
        if (xp < 1)
            xp = 1;
        const int px = roundEven(xp);
        left = std::min(left, px);
        right = std::max(right, px);
        for (int yp = y0; yp <= y1; ++yp) {
            if (yp < 1)
                yp = 1;
            if (px >= 0 && px < dst.width() && yp < dst.height())
                dst.set(px, yp, boxMean(src, px, yp));
        }
    }
    const int top = std::max(1, y0);
    const int bottom = std::max(top, y1);
    // Width and height count both ends.
    return left > right ? Rect{} : Rect{left, top, right - left + 1, bottom - top + 1};
}

} // namespace km
