#pragma once
// The deform tool's release: the picture around the release point is pulled along the drag.
#include "platform/raster.h"
#include "retouch/tool_state.h"

namespace km {

// Block S: the 100 x 100 pixels of src with top-left (qx, qy) = (round(endX - 50), endY - 50).
// For u, v in 0..98, with d the distance from (u, v) to (49, 49):
//   d < 49: w := ((d - 49) / 49)^2, su := u + 0.5 w (start.x - endX), sv := v + 0.5 w (start.y -
//           endY); otherwise su := u, sv := v;
//   dst(qx + u, qy + v) := bilinear sample of S at (su, sv).
// Samples outside the canvas or the block take the nearest pixel inside both. Writes outside dst
// are dropped. Returns the destination rectangle (unclipped).
Rect deformRelease(Raster& dst, const Raster& src, PointF start, double endX, int endY);

} // namespace km
