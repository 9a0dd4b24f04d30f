#pragma once
// The clone step and the right-button restore: a 50 x 50 block under the soft brush mask.
#include "platform/raster.h"
#include "retouch/tool_state.h"

namespace km {

// Source corner sx := source.x + (x - start.x) - 25, sy := round(source.y + (y - startY) - 25),
// each limited to 0..the canvas size; the block of src there, masked, over dst at
// (round(x - 25), round(y - 25)). Returns the destination rectangle.
Rect cloneStep(Raster& dst, const Raster& src, PointF source, double startX, int startY, double x,
               double y);

// The block of the off-screen composite at (round(x - 25), round(y - 25)), masked, over dst at
// the same place. Returns the destination rectangle.
Rect restoreStep(Raster& dst, const Raster& composite, double x, double y);

} // namespace km
