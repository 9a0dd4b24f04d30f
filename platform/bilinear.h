#pragma once
// The one bilinear sampler of the retouching tools (deform, expressions).
#include "platform/raster.h"

namespace km {

// The colour of src at the real position (x, y), pixel centres at whole numbers. With
// ix = floor(x), fx = x - ix, iy = floor(y), fy = y - iy, per channel:
//   left  := (1 - fy) * S(ix, iy)     + fy * S(ix, iy + 1)      rounded
//   right := (1 - fy) * S(ix + 1, iy) + fy * S(ix + 1, iy + 1)  rounded
//   value := fx * right + (1 - fx) * left                       rounded
// Rounding is to nearest, ties to even. Reads outside src take the nearest pixel inside, so a
// sample never touches memory beyond the raster. src must not be empty.
Pixel sampleBilinear(const Raster& src, double x, double y);

} // namespace km
