/*
 * Scalar references for premultiplying, the over operator, bilinear stretching and the manual
 * composite, each computing one pixel at a time with integer rounding. referenceBlendStraight
 * premultiplies every source tap, interpolates, then blends with referenceOver.
 * referenceManualComposite starts from the background and applies each layer in manualOrder,
 * either from the two decoration rasters or from a freshly read layer file cut into blits.
 */
#include "support/reference_blend.h"

#include <algorithm>
#include <cstdint>

#include "compose/compositor.h"
#include "compose/feature_image.h"
#include "compose/layers.h"

namespace km::test {

namespace {

int div255(int x) {
    // Example: 382 gives 509 / 255 = 1 (382/255 is about 1.498) and 383 gives 510 / 255 = 2 (about
    // 1.502).
    return (x + 127) / 255; // 255 is odd: no quotient lies halfway
}

int channel(Pixel p, int i) {
    // Channel i is byte i counted from the low end; channel 3 is alpha.
    return int((p >> (8 * i)) & 0xFF);
}

// One destination index k of a stretch: the two source indices around its centre,
// sStart + (k + 0.5) x sLen / dLen - 0.5, and the second one's weight in 1/256, clamped to the
// source rectangle.
struct Tap {
    int i0, i1, f;
};
Tap tap(std::int64_t k, std::int64_t dLen, int sStart, int sLen) {
    // u is the sample centre in 1/256 of a source pixel, rounded to nearest; the 128 subtracted is
    // the half-pixel shift. Example: dLen 4, sLen 2, k 1: (1536 + 4) / 8 - 128 = 64, so i0 =
    // sStart, i1 = sStart + 1, f = 64.
    const std::int64_t num = (2 * k + 1) * sLen * 256, den = 2 * dLen;
    const std::int64_t u = (num + den / 2) / den - 128;
    // Centres before the first source pixel or past the last repeat the edge pixel with weight 0:
    // k 0 gives u = -64, k 3 gives u = 320.
    if (u <= 0)
        return {sStart, sStart, 0};
    if (u >= std::int64_t(sLen - 1) * 256)
        return {sStart + sLen - 1, sStart + sLen - 1, 0};
    return {sStart + int(u / 256), sStart + int(u / 256) + 1, int(u % 256)};
}

} // namespace

Pixel referencePremultiply(Pixel p) {
    const int a = int(p >> 24);
    // Alpha passes through unchanged; only the three colour channels are scaled.
    Pixel out = Pixel(a) << 24;
    for (int i = 0; i < 3; ++i)
        out |= Pixel(div255(channel(p, i) * a)) << (8 * i);
    return out;
}

Pixel referenceOver(Pixel s, Pixel d) {
    const int inv = 255 - int(s >> 24);
    Pixel out = 0;
    // Alpha is blended too, i = 3 giving sa + round(da x (255 - sa) / 255); the min only bites
    // when a colour channel exceeds its alpha.
    for (int i = 0; i < 4; ++i)
        out |= Pixel(std::min(255, channel(s, i) + div255(channel(d, i) * inv))) << (8 * i);
    return out;
}

void referenceBlendStraight(Raster& dst, Rect dr, const Raster& img, Rect sr) {
    // A source rectangle reaching outside the picture draws nothing at all, whereas destination
    // pixels off dst are skipped one by one below.
    if (dr.empty() || sr.empty() || sr.x < 0 || sr.y < 0 || sr.x + sr.w > img.width() ||
        sr.y + sr.h > img.height())
        return;
    for (std::int64_t k = 0; k < dr.h; ++k) {
        const std::int64_t y = dr.y + k;
        if (y < 0 || y >= dst.height())
            continue;
        for (std::int64_t j = 0; j < dr.w; ++j) {
            const std::int64_t x = dr.x + j;
            if (x < 0 || x >= dst.width())
                continue;
            Pixel s;
            // Equal sizes copy the source pixel with no filtering at all.
            if (dr.w == sr.w && dr.h == sr.h) {
                s = referencePremultiply(img.at(sr.x + int(j), sr.y + int(k)));
            } else {
                const Tap tx = tap(j, dr.w, sr.x, sr.w), ty = tap(k, dr.h, sr.y, sr.h);
                // Each tap is premultiplied before weighting, so transparent neighbours add no
                // colour.
                const Pixel p00 = referencePremultiply(img.at(tx.i0, ty.i0));
                const Pixel p10 = referencePremultiply(img.at(tx.i1, ty.i0));
                const Pixel p01 = referencePremultiply(img.at(tx.i0, ty.i1));
                const Pixel p11 = referencePremultiply(img.at(tx.i1, ty.i1));
                s = 0;
                for (int i = 0; i < 4; ++i) {
                    // (c00 (256-fx)(256-fy) + c10 fx (256-fy) + c01 (256-fx) fy + c11 fx fy
                    //  + 2^15) / 2^16
                    const std::int64_t c =
                        std::int64_t(channel(p00, i)) * (256 - tx.f) * (256 - ty.f) +
                        std::int64_t(channel(p10, i)) * tx.f * (256 - ty.f) +
                        std::int64_t(channel(p01, i)) * (256 - tx.f) * ty.f +
                        std::int64_t(channel(p11, i)) * tx.f * ty.f;
                    // The four weights sum to 65536, so adding 32768 and shifting by 16 rounds to
                    // nearest.
                    s |= Pixel((c + 32768) >> 16) << (8 * i);
                }
            }
            dst.set(int(x), int(y), referenceOver(s, dst.at(int(x), int(y))));
        }
    }
}

Raster referenceManualComposite(const Portrait& p, const Canvas& c) {
    // The composite starts from a copy of the background's persistent raster.
    Raster out = c.Picbeijing.persistent;
    for (Layer layer : manualOrder()) {
        if (layer == Layer::Decorations) {
            const Raster& rgb = c.PicRGB.persistent;
            const Raster& a = c.PicA.persistent;
            if (rgb.width() != a.width() || rgb.height() != a.height())
                continue;
            for (int y = 0; y < std::min(rgb.height(), out.height()); ++y)
                for (int x = 0; x < std::min(rgb.width(), out.width()); ++x) {
                    // Colour comes from PicRGB and alpha from the byte at bit 16 of PicA, moved up
                    // to bit 24. Mismatched sizes skip the layer; the loops cover only the overlap
                    // with out.
                    const Pixel straight = (rgb.at(x, y) & 0x00FFFFFFu) | (a.at(x, y) & 0x00FF0000u)
                                                                              << 8;
                    out.set(x, y, referenceOver(referencePremultiply(straight), out.at(x, y)));
                }
            continue;
        }
        // A layer whose file cannot be read is left out instead of failing the composite.
        Result<Raster> img = readFeatureImageStraight(layerImagePath(layer, p.slots));
        if (!img)
            continue;
        // layerBlits turns the slots and image size into source and destination rectangle pairs.
        for (const Blit& b : layerBlits(layer, p.slots, img->width(), img->height()))
            referenceBlendStraight(out, b.dst, *img, b.src);
    }
    return out;
}

} // namespace km::test
