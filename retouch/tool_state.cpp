/*
 * Keeps each setting and the values derived from it in step: the colour and its drawing pixel, and
 * the brush size and its airbrush image path.
 */
#include "retouch/tool_state.h"

#include <algorithm>

namespace km {

std::string airbrushImagePath(const AppFolder& app, int size) {
    return app.file("penqiang", std::to_string(size) + ".mmp");
}

void setToolColour(ToolState& t, std::uint32_t rgb) {
    t.colour = rgb & 0xFFFFFFu;
    // Splits 0x00RRGGBB into channels, e.g. 0x336699 -> (51, 102, 153).
    t.drawingColour = makePixel(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

void setBrushSize(ToolState& t, const AppFolder& app, int n) {
    t.brushSize = std::clamp(n, kMinBrushSize, kMaxBrushSize);
    t.airbrushImage = airbrushImagePath(app, t.brushSize);
}

} // namespace km
