#include "retouch/sketch.h"

#include <algorithm>

#include "platform/blend.h"
#include "retouch/skin_mask.h"

namespace km {

namespace {

// round(num / den) for num >= 0, ties to even.
int divRoundEven(long num, long den) {
    long q = num / den, r = num % den;
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return int(q);
}

// round(t / 255) for any sign; 255 is odd, so no quotient lies halfway.
int div255Round(int t) {
    return t >= 0 ? (t + 127) / 255 : -((-t + 127) / 255);
}

} // namespace

void sketchPixels(const Raster& src, const Raster& mask, Raster& out, double gain, double lift) {
    out = Raster(src.width(), src.height());
    // lum x 100 = 39 r + 50 g + 11 b; L = round(lum x gain + lift) in ten-thousandths.
    const long g = long(gain * 100 + 0.5), l = long(lift * 10000 + 0.5);
    const int w = std::min(src.width(), mask.width()), h = std::min(src.height(), mask.height());
    for (int y = 0; y < h; ++y) {
        const Pixel* s = src.row(y);
        const Pixel* m = mask.row(y);
        Pixel* o = out.row(y);
        for (int x = 0; x < w; ++x) {
            const long lum100 = 39L * pixelR(s[x]) + 50L * pixelG(s[x]) + 11L * pixelB(s[x]);
            const int L = divRoundEven(lum100 * g + l, 10000);
            // H = round(m x (L / 255 - 1) + 255) = 255 + round(m x (L - 255) / 255), at most 255
            const int H = std::min(255, 255 + div255Round(pixelR(m[x]) * (L - 255)));
            o[x] = makePixel(H, H, H);
        }
    }
}

void sumiao(Canvas& c) {
    c.Pichuaban.persistent = c.Pichuaban1.working;
    Raster result;
    sketchPixels(c.Pichuaban.persistent, skinMask(), result);
    // The result is opaque, so drawing it over the emptied canvas is the result itself.
    c.Pichuaban.assign(result);
    c.Pichuaban1.working = result;
    c.offscreen = result;
}

} // namespace km
