#include "widgets/slider_paint.h"

#include <algorithm>

namespace km {

bool isValidOleColor(OleColor c) {
    if (c & kSystemColorFlag)
        return (c & ~kSystemColorFlag) < 32;
    return (c >> 24) == 0;
}

Pixel SystemColors::resolve(OleColor c) const {
    if (!(c & kSystemColorFlag))
        return makePixel(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    switch (c & ~kSystemColorFlag) {
    case 16:
        return shadow;
    case 20:
        return highlight;
    case 21:
        return darkShadow;
    case 22:
        return light;
    default:
        return buttonFace;
    }
}

namespace {

void hline(Raster& dst, int x0, int x1, int y, Pixel c) { // x1 exclusive
    if (y < 0 || y >= dst.height())
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, dst.width());
    Pixel* row = dst.row(y);
    for (int x = x0; x < x1; ++x)
        row[x] = c;
}

void vline(Raster& dst, int x, int y0, int y1, Pixel c) { // y1 exclusive
    if (x < 0 || x >= dst.width())
        return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, dst.height());
    for (int y = y0; y < y1; ++y)
        dst.row(y)[x] = c;
}

void drawLine(Raster& dst, SliderRect r, Pixel topLeft, Pixel bottomRight) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    hline(dst, r.left, r.right, r.top, topLeft);
    vline(dst, r.left, r.top, r.bottom, topLeft);
    hline(dst, r.left, r.right, r.bottom - 1, bottomRight);
    vline(dst, r.right - 1, r.top, r.bottom, bottomRight);
}

} // namespace

void drawBevel(Raster& dst, SliderRect r, int edge, const SystemColors& colors) {
    // The desktop's classic pairs: a sunken line is dark at its top and left and light at its
    // bottom and right, a raised line the reverse.
    if (edge & kBdrRaisedOuter)
        drawLine(dst, r, colors.light, colors.darkShadow);
    else if (edge & kBdrSunkenOuter)
        drawLine(dst, r, colors.shadow, colors.highlight);
    SliderRect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (edge & kBdrRaisedInner)
        drawLine(dst, in, colors.highlight, colors.shadow);
    else if (edge & kBdrSunkenInner)
        drawLine(dst, in, colors.darkShadow, colors.light);
}

void drawPicture(Raster& dst, const Raster& src, int x, int y) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + src.width(), dst.width());
    const int y1 = std::min(y + src.height(), dst.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    for (int dy = y0; dy < y1; ++dy) {
        const Pixel* s = src.row(dy - y) + (x0 - x);
        Pixel* d = dst.row(dy) + x0;
        for (int n = x1 - x0; n > 0; --n, ++s, ++d) {
            const unsigned sa = *s >> 24;
            if (sa == 255) {
                *d = *s;
                continue;
            }
            // dst := src + round(dst x (255 - srcA) / 255) per channel; 255 is odd, so
            // round(t / 255) = (t + 127) / 255. A channel above its alpha (not premultiplied)
            // is capped so it cannot spill into the next channel.
            Pixel out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const unsigned sc = (*s >> shift) & 0xFF;
                const unsigned dc = (*d >> shift) & 0xFF;
                const unsigned c = std::min(255u, sc + (dc * (255 - sa) + 127) / 255);
                out |= Pixel(c) << shift;
            }
            *d = out;
        }
    }
}

} // namespace km
