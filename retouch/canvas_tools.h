#pragma once
// The canvas tools behind the mouse: choosing a tool and the dispatch of the canvas's press,
// move and release events to the tool or, in decoration mode, to the decoration placement.
#include <string>

#include "compose/app_folder.h"
#include "compose/portrait.h"
#include "retouch/tool_state.h"

namespace km {

// The canvas cursor images in the application folder's "ziyuan" folder.
enum class ToolCursor { Unchanged, Brush, Airbrush, Soften, Clone, Deform, Restore };
// "hb.ico", "pq.ico", "mh.ico", "fz.ico", "tm.ico", "xp.ico"; empty for Unchanged.
std::string cursorFileName(ToolCursor c);
// The tool's own cursor; the skin-tone entry leaves the cursor as it is.
ToolCursor toolCursor(ToolMode m);

enum class CanvasEventKind { Press, Move, Release };
// Button values: 1 left, 2 right (a move carries the sum of the held buttons); modifier state:
// 1 Shift, 2 Ctrl, 4 Alt, summed.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kCtrlKey = 2;
constexpr int kAltKey = 4;

struct CanvasEvent {
    CanvasEventKind kind = CanvasEventKind::Move;
    int button = 0;
    int shift = 0;
    double x = 0, y = 0;
};

// The decoration placement that canvas events go to while the decoration mode is on.
class DecorationPlacement {
  public:
    virtual ~DecorationPlacement() = default;
    // Left release: stamp the current mark at (x, y).
    virtual void placeCurrentMark(double x, double y) = 0;
    // Right release: undo the last mark when the decorations window's undo is enabled.
    virtual void undoLastMarkIfEnabled() = 0;
};

struct ToolOutcome {
    bool canvasChanged = false; // the canvas (and perhaps its mirror) has new pixels
    ToolCursor cursor = ToolCursor::Unchanged;
    std::string message; // for the status line (a missing airbrush image)
};

// Select tool i: the mode, and for the airbrush the image of the current brush size (the size
// the colour window's slider shows). Returns the cursor to show.
ToolCursor selectTool(ToolState& t, const AppFolder& app, ToolMode mode);

// One canvas event. While the decoration mode is on, decorations is the placement the events go
// to and no tool acts; otherwise it is null.
ToolOutcome canvasEvent(ToolState& t, Canvas& c, const CanvasEvent& e,
                        DecorationPlacement* decorations = nullptr);

// The commit of every release: the canvas's working image becomes its persistent picture and
// is copied into the mirror.
void commitCanvasAndMirror(Canvas& c);

} // namespace km
