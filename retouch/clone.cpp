/*
 * Both steps aim a 50 x 50 masked block 25 pixels up and left of the mouse. cloneStep shifts the
 * source corner by the drag made since the start; restoreStep reads the same place in the
 * composite.
 */
#include "retouch/clone.h"

#include <algorithm>

#include "retouch/brush_mask.h"
#include "retouch/rounding.h"

namespace km {

Rect cloneStep(Raster& dst, const Raster& src, PointF source, double startX, int startY, double x,
               double y) {
    // For example, source (100, 80), start (200, 150) and mouse (210, 160) give the corner (85,
    // 65).
    const double sx = std::clamp(source.x + (x - startX) - 25, 0.0, double(src.width()));
    const int sy = std::clamp(roundEven(source.y + (y - startY) - 25), 0, src.height());
    return blendMaskedBlock(dst, roundEven(x - 25), roundEven(y - 25), src, roundEven(sx), sy);
}

Rect restoreStep(Raster& dst, const Raster& composite, double x, double y) {
    const int bx = roundEven(x - 25), by = roundEven(y - 25);
    return blendMaskedBlock(dst, bx, by, composite, bx, by);
}

} // namespace km
