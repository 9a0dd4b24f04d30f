#pragma once
// Premultiplication, source-over blending and block copies on rasters.
#include "platform/raster.h"

namespace km {

// channel := round(channel x A / 255); alpha stays.
inline Pixel premultiply(Pixel p) {
    const std::uint32_t a = p >> 24;
    if (a == 255)
        return p;
    if (a == 0)
        return 0;
    // Two channels at a time in 16-bit lanes (B and R): for 0 <= x <= 255 x 255,
    // round(x / 255) = (t + (t >> 8)) >> 8 with t = x + 128. 255 is odd, so the quotient never
    // ends in exactly .5 and rounding is unambiguous.
    std::uint32_t rb = (p & 0x00FF00FF) * a + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    std::uint32_t g = ((p >> 8) & 0xFF) * a + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return (Pixel(a) << 24) | rb | (g << 8);
}
void premultiply(Raster& r);

// One pixel of the source-over rule below, for callers with their own row loop:
//   d := s + round(d x (255 - sa) / 255) per channel, two channels at a time in 16-bit lanes
// (B and R, then G and A) with the rounding of premultiply(); no lane carries into the next.
// The saturation only matters for sources whose colour exceeds their alpha.
inline Pixel blendOver(Pixel s, Pixel d) {
    const std::uint32_t sa = s >> 24;
    if (sa == 255)
        return s;
    if (s == 0)
        return d;
    const std::uint32_t ia = 255 - sa;
    std::uint32_t rb = (d & 0x00FF00FF) * ia + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    std::uint32_t ag = ((d >> 8) & 0x00FF00FF) * ia + 0x00800080;
    ag = ((ag + ((ag >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    rb += s & 0x00FF00FF;
    ag += (s >> 8) & 0x00FF00FF;
    rb |= ((rb & 0x01000100) >> 8) * 0xFF;
    ag |= ((ag & 0x01000100) >> 8) * 0xFF;
    return (rb & 0x00FF00FF) | ((ag & 0x00FF00FF) << 8);
}

enum class Sampling { Bilinear, Nearest };

// Source-over with premultiplied source, constant alpha 255:
//   dst.c := src.c + round(dst.c x (255 - src.a) / 255), for B, G, R and A.
// The source rectangle is stretched onto the destination rectangle; equal sizes copy pixels
// exactly. Draws nothing (returns false) for an empty rectangle or a source rectangle not
// wholly inside src. Destination pixels outside dst are clipped.
bool alphaBlend(Raster& dst, Rect dstRect, const Raster& src, Rect srcRect,
                Sampling sampling = Sampling::Bilinear);

// False for the draw-nothing cases above: an empty rectangle, or srcRect not wholly inside src.
bool blendDraws(Rect dstRect, const Raster& src, Rect srcRect);

// The same blend for a source with straight (not premultiplied) alpha: premultiplies on the
// way, with results equal to premultiply() followed by alphaBlend().
bool blendStraight(Raster& dst, Rect dstRect, const Raster& src, Rect srcRect,
                   Sampling sampling = Sampling::Bilinear);

// Block copy (no blending) of src's rectangle to (dx, dy), clipped to both rasters.
void copyRect(Raster& dst, int dx, int dy, const Raster& src, Rect srcRect);
inline void copyAll(Raster& dst, const Raster& src) {
    copyRect(dst, 0, 0, src, src.rect());
}

} // namespace km
