#pragma once
// The brush: a straight line with a solid pen, 1 to 15 pixels wide, round ends above width 1.
#include "platform/raster.h"
#include "retouch/tool_state.h"

namespace km {

// Draws the line from a to b opaquely in colour. The end points are rounded to whole pixels
// (ties to even); a line from a point to itself draws nothing. Width 1 is the thin line: one
// pixel per step along the longer axis, both ends included. A wider pen paints every pixel whose
// centre lies within width / 2 of the segment (round caps); for an even width the segment runs
// between pixel centres (shifted by half a pixel up and left), so a level line is exactly width
// pixels thick. Pixels outside dst are dropped.
void drawBrushLine(Raster& dst, PointF a, PointF b, int width, Pixel colour);

} // namespace km
