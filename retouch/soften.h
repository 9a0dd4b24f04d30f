#pragma once
// The soften tool: a 3 x 3 box blur of an 11 x 11 square under the mouse.
#include "platform/raster.h"

namespace km {

// For x' from x - 5 to x + 5 in steps of 1 and y' from round(y - 5) to round(y + 5), where a
// value below 1 becomes 1 and the loop goes on upwards from there: the pixel (round(x'), y') of
// dst := per channel floor(sum of the nine pixels of src around it / 9), opaque. Pixels of src
// outside it read as white; writes outside dst are dropped. Returns the rectangle that may have
// changed (unclipped).
Rect softenStep(Raster& dst, const Raster& src, double x, double y);

} // namespace km
