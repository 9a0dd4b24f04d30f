#include "retouch/sketch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/blend.h"
#include "retouch/rounding.h"
#include "retouch/skin_mask.h"

namespace km {

namespace {

// lum x 100 = 39 r + 50 g + 11 b, 0 .. 25500
inline int lum100(Pixel p) {
    return 39 * pixelR(p) + 50 * pixelG(p) + 11 * pixelB(p);
}
constexpr int kLum100Max = 25500;

// out gets src's size; its pixels are kept for reuse when the size already fits and every one
// of them will be written.
void prepareOutput(const Raster& src, Raster& out, bool allWritten) {
    if (out.width() == src.width() && out.height() == src.height() && allWritten)
        return;
    out = allWritten ? Raster(src.width(), src.height(), Raster::Uninitialized{})
                     : Raster(src.width(), src.height());
}

} // namespace

void sketchPixels(const Raster& src, const Raster& mask, Raster& out, double gain, double lift) {
    const int w = std::min(src.width(), mask.width()), h = std::min(src.height(), mask.height());
    prepareOutput(src, out, w == src.width() && h == src.height());
    // L = round(lum x gain + lift) by lum x 100, in ten-thousandths: one division per grey
    // level instead of one per pixel.
    const long g = long(gain * 100 + 0.5), l = long(lift * 10000 + 0.5);
    // Kept for the next call: the look is applied with the same two numbers every time.
    thread_local long tableGain = -1, tableLift = -1;
    thread_local std::vector<int> levels(kLum100Max + 1);
    if (g != tableGain || l != tableLift) {
        for (int v = 0; v <= kLum100Max; ++v)
            levels[std::size_t(v)] = int(divRoundEven(v * g + l, 10000)) - 255;
        tableGain = g;
        tableLift = l;
    }
    const int* level = levels.data(); // read once: a thread_local is looked up at each use
    for (int y = 0; y < h; ++y) {
        const Pixel* s = src.row(y);
        const Pixel* m = mask.row(y);
        Pixel* o = out.row(y);
        for (int x = 0; x < w; ++x) {
            // H = round(m x (L / 255 - 1) + 255) = 255 + round(m x (L - 255) / 255), at most 255
            const int H = std::min(255, 255 + div255Round(pixelR(m[x]) * level[lum100(s[x])]));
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

// One pass of a per-pixel rule over src into out (same size).
template <class Rule> void eachPixel(const Raster& src, Raster& out, Rule rule) {
    for (int y = 0; y < src.height(); ++y) {
        const Pixel* s = src.row(y);
        Pixel* o = out.row(y);
        for (int x = 0; x < src.width(); ++x)
            o[x] = rule(s[x]);
    }
}

// Grey pixels by lum x 100: K = round(lum), ties to even, then the threshold when asked
// (below 80 -> 0, above 160 -> 255).
std::vector<Pixel> greyTable(bool threshold) {
    std::vector<Pixel> t(kLum100Max + 1);
    for (int v = 0; v <= kLum100Max; ++v) {
        int k = divRoundEven(v, 100);
        if (threshold)
            k = k < 80 ? 0 : k > 160 ? 255 : k;
        t[std::size_t(v)] = makePixel(k, k, k);
    }
    return t;
}

// round(c x 1.4) = round(7 c / 5) capped at 255: a fifth is never a half, so no tie arises.
std::array<std::uint8_t, 256> brightTable() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[std::size_t(c)] = std::uint8_t(std::min(255, (14 * c + 5) / 10));
    return t;
}

} // namespace

void effectPixels(Effect e, const Raster& src, Raster& out) {
    if (e == Effect::LightSketch) {
        sketchPixels(src, skinMask(), out, 1.1, 30.0);
        return;
    }
    prepareOutput(src, out, true);
    switch (e) {
    case Effect::Grey:
    case Effect::Threshold: {
        static const std::vector<Pixel> grey = greyTable(false), cut = greyTable(true);
        const Pixel* table = (e == Effect::Grey ? grey : cut).data();
        eachPixel(src, out, [table](Pixel p) { return table[lum100(p)]; });
        break;
    }
    case Effect::Brighten: {
        static const std::array<std::uint8_t, 256> b = brightTable();
        eachPixel(src, out, [](Pixel p) {
            return makePixel(b[std::size_t(pixelR(p))], b[std::size_t(pixelG(p))],
                             b[std::size_t(pixelB(p))]);
        });
        break;
    }
    case Effect::LightSketch:
        break;
    }
}

void applyEffect(Canvas& c, Effect e) {
    c.Pichuaban1.commit();
    // The result is opaque: drawing it over the reset (or emptied) canvas gives the result.
    effectPixels(e, c.Pichuaban1.persistent, c.Pichuaban.working);
    c.Pichuaban.commit();
}

} // namespace km
