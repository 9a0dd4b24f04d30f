#pragma once
// The canvas tools' state, kept for the whole run: the chosen tool, the points of the current
// drag, the colours and the brush size. (The decoration mode, which hands the canvas to the
// decoration placement, lives with the decorations.)
#include <cstdint>
#include <string>

#include "compose/app_folder.h"
#include "platform/raster.h"

namespace km {

enum class ToolMode : std::uint8_t { Brush, Airbrush, Soften, Clone, Deform, SkinTone };
constexpr int kToolCount = 6;

constexpr int kMinBrushSize = 1;
constexpr int kMaxBrushSize = 15;

struct PointF {
    double x = 0, y = 0;
    bool operator==(const PointF&) const = default;
};

// application folder + "/penqiang/" + size + ".mmp"
std::string airbrushImagePath(const AppFolder& app, int size);

struct ToolState {
    explicit ToolState(const AppFolder& app) : airbrushImage(airbrushImagePath(app, 1)) {}

    ToolMode mode = ToolMode::Brush;
    PointF last;                 // brush: previous point of the stroke; deform: press point
    double deformEndX = 0;       // release point of the deform drag
    std::int16_t deformEndY = 0; //
    PointF cloneSource;          // picked with Alt (or Ctrl) + left click
    double cloneStartX = 0;      // where the current clone drag began
    std::int16_t cloneStartY = 0;
    std::uint32_t colour = 0;                 // airbrush colour, 0x00RRGGBB
    Pixel drawingColour = makePixel(0, 0, 0); // brush colour (the window-text colour at start)
    int brushSize = kMinBrushSize;            // pen width; selects the airbrush image
    std::string airbrushImage;
};

// Set colour: the airbrush colour and the brush's drawing colour.
void setToolColour(ToolState& t, std::uint32_t rgb);
// Set brush size n (limited to 1..15): pen width and airbrush image.
void setBrushSize(ToolState& t, const AppFolder& app, int n);

} // namespace km
