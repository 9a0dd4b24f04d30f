#pragma once
// P3, the soft round brush mask of the clone and restore tools, and the masked block blend
// both use.
#include "platform/raster.h"

namespace km {

constexpr int kBrushMaskSize = 50;

// Weight by distance from the block centre (24.5, 24.5), rounded to whole pixels.
int brushMaskWeight(int roundedDistance);
// The 50 x 50 mask as a grey picture (weight in every channel, opaque).
const Raster& brushMask();

// The block of P4: the 50 x 50 pixels of src with top-left (sx, sy), each with alpha := the
// mask weight and its colour premultiplied by it; pixels outside src get weight 0, so nothing
// beyond the surface is read. The block is then blended over dst with top-left (dx, dy).
// src and dst may be the same raster. Returns the destination rectangle (unclipped).
Rect blendMaskedBlock(Raster& dst, int dx, int dy, const Raster& src, int sx, int sy);

} // namespace km
