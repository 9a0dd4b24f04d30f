#pragma once
// Premultiplication, source-over blending and block copies on rasters.
#include "platform/raster.h"

namespace km {

// channel := round(channel x A / 255); alpha stays.
Pixel premultiply(Pixel p);
void premultiply(Raster& r);

// One pixel of the same source-over rule, for callers with their own row loop.
Pixel blendOver(Pixel premultipliedSrc, Pixel dst);

enum class Sampling { Bilinear, Nearest };

// Source-over with premultiplied source, constant alpha 255:
//   dst.c := src.c + round(dst.c x (255 - src.a) / 255), for B, G, R and A.
// The source rectangle is stretched onto the destination rectangle; equal sizes copy pixels
// exactly. Draws nothing (returns false) for an empty rectangle or a source rectangle not
// wholly inside src. Destination pixels outside dst are clipped.
bool alphaBlend(Raster& dst, Rect dstRect, const Raster& src, Rect srcRect,
                Sampling sampling = Sampling::Bilinear);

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
