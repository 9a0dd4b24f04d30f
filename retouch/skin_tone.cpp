#include "retouch/skin_tone.h"

#include <algorithm>

#include "retouch/skin_mask.h"

namespace km {

namespace {

// round(t / 255) for 0 <= t <= 255 x 255: 255 is odd, so t / 255 never lies halfway, and
// (u + (u >> 8)) >> 8 with u = t + 128 is that rounding without a division.
inline int div255(int t) {
    const int u = t + 128;
    return (u + (u >> 8)) >> 8;
}

// round(clamp(v x m / 255)) for v = s + c (up to 285 x 255, beyond div255): a negative v
// gives 0.
inline int weighted(int v, int m) {
    return std::min(255, (std::max(0, v) * m + 127) / 255);
}

// Columns per progress report: few reports, each over a band that still fills whole cache lines.
constexpr int kBand = 76;

} // namespace

void skinToneBlend(Raster& dst, const Raster& src, const Raster& mask, int slider,
                   const SkinSliders& values, bool sketch, const ColumnProgress& progress) {
    const int w = std::min({dst.width(), src.width(), mask.width()});
    const int h = std::min({dst.height(), src.height(), mask.height()});
    // The shift of each channel: the moved slider's value on its channels, 0 on the others
    // (round(c x m / 255) needs no clamp, so the same formula serves them).
    const int k = std::clamp(slider, 0, 2);
    const int s = values[std::size_t(sketch ? 0 : k)];
    const int sr = sketch || k != 2 ? s : 0;
    const int sg = sketch || k != 1 ? s : 0;
    const int sb = sketch || k == 0 ? s : 0;
    // With the sketch look every channel is computed from red.
    const int gShift = sketch ? 16 : 8, bShift = sketch ? 16 : 0;
    for (int x0 = 0; x0 < w; x0 += kBand) {
        const int x1 = std::min(w, x0 + kBand);
        for (int y = 0; y < h; ++y) {
            const Pixel* a = src.row(y);
            const Pixel* mk = mask.row(y);
            Pixel* d = dst.row(y);
            for (int x = x0; x < x1; ++x) {
                // Where m = 0 the formulas give back the canvas pixel itself.
                const int m = pixelR(mk[x]);
                const Pixel p = a[x];
                const int r2 = weighted(sr + pixelR(p), m);
                const int g2 = weighted(sg + int((p >> gShift) & 0xFF), m);
                const int b2 = weighted(sb + int((p >> bShift) & 0xFF), m);
                // Source-over of (r2, g2, b2, m), already premultiplied:
                //   dst := src + round(dst x (255 - m) / 255), limited to 255
                const int ia = 255 - m;
                const Pixel q = d[x];
                const int r = std::min(255, r2 + div255(pixelR(q) * ia));
                const int g = std::min(255, g2 + div255(pixelG(q) * ia));
                const int b = std::min(255, b2 + div255(pixelB(q) * ia));
                const int al = m + div255(pixelA(q) * ia);
                d[x] = makePixel(r, g, b, al);
            }
        }
        if (progress)
            progress(x1);
    }
}

void adjustSkinTone(Canvas& c, int slider, const SkinSliders& values, bool sketch,
                    const ColumnProgress& progress) {
    c.Pichuaban1.persistent = c.Pichuaban1.working;
    skinToneBlend(c.Pichuaban.working, c.Pichuaban1.persistent, skinMask(), slider, values, sketch,
                  progress);
    c.Pichuaban.commit();
}

void restoreSkinTone(Canvas& c) {
    // Both pictures: a later drawing on the working image must not bring the adjustment back.
    c.Pichuaban.assign(c.Pichuaban1.persistent);
}

} // namespace km
