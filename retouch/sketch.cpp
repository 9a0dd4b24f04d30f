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

std::optional<Effect> effectByName(std::string_view name) {
    if (name == "grey")
        return Effect::Grey;
    if (name == "bright")
        return Effect::Brighten;
    if (name == "light")
        return Effect::LightSketch;
    if (name == "threshold")
        return Effect::Threshold;
    return std::nullopt;
}

namespace {

// One pass of a per-pixel rule over the common area of src and out.
template <class Rule> void eachPixel(const Raster& src, Raster& out, Rule rule) {
    for (int y = 0; y < src.height(); ++y) {
        const Pixel* s = src.row(y);
        Pixel* o = out.row(y);
        for (int x = 0; x < src.width(); ++x)
            o[x] = rule(s[x]);
    }
}

// K = round(lum) = round((39 r + 50 g + 11 b) / 100), ties to even
int greyOf(Pixel p) {
    return divRoundEven(39L * pixelR(p) + 50L * pixelG(p) + 11L * pixelB(p), 100);
}

// round(c x 1.4) = round(7 c / 5): a fifth is never a half, so no tie arises
constexpr int brighten(int c) {
    return std::min(255, (7 * c * 2 + 5) / 10);
}

} // namespace

void effectPixels(Effect e, const Raster& src, Raster& out) {
    if (e == Effect::LightSketch) {
        sketchPixels(src, skinMask(), out, 1.1, 30.0);
        return;
    }
    out = Raster(src.width(), src.height(), Raster::Uninitialized{});
    switch (e) {
    case Effect::Grey:
        eachPixel(src, out, [](Pixel p) {
            const int k = greyOf(p);
            return makePixel(k, k, k);
        });
        break;
    case Effect::Brighten:
        eachPixel(src, out, [](Pixel p) {
            return makePixel(brighten(pixelR(p)), brighten(pixelG(p)), brighten(pixelB(p)));
        });
        break;
    case Effect::Threshold:
        eachPixel(src, out, [](Pixel p) {
            int k = greyOf(p);
            k = k < 80 ? 0 : k > 160 ? 255 : k;
            return makePixel(k, k, k);
        });
        break;
    case Effect::LightSketch:
        break;
    }
}

void applyEffect(Canvas& c, Effect e) {
    c.Pichuaban1.commit();
    Raster result;
    effectPixels(e, c.Pichuaban1.persistent, result);
    // The result is opaque: drawing it over the reset (or emptied) canvas gives the result.
    c.Pichuaban.assign(result);
}

} // namespace km
