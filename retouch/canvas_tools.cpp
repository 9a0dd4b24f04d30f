/*
 * Routes the canvas's mouse events to the active tool, or to the decoration placement while
 * decoration mode is on. canvasEvent first limits the coordinates, then sends presses to
 * toolPress, moves to toolStroke or restore, and releases to release. The press records the start
 * points in ToolState (last point, clone source or start), and later moves and the release read
 * them back. Tools draw into the canvas's working picture. Each step either commits only its
 * rectangle or commits the whole canvas and refreshes the mirror Pichuaban1, which changes only at
 * that full commit.
 */
#include "retouch/canvas_tools.h"

#include <algorithm>

#include "platform/blend.h"
#include "retouch/airbrush.h"
#include "retouch/brush_line.h"
#include "retouch/clone.h"
#include "retouch/deform.h"
#include "retouch/rounding.h"
#include "retouch/soften.h"

namespace km {

namespace {

// Positions of a drag far outside the window are limited, so every tool's integer maths stays
// in range; the canvas is reached the same way from there.
constexpr double kFar = 1 << 20;

// Every operation on the canvas ends with its two pictures equal, so a step commits only the
// rectangle it drew into instead of the whole canvas.
void commitRect(Surface& s, Rect r) {
    // Copies the working pixels of r into the persistent picture at the same position, so both
    // pictures agree again inside r.
    copyRect(s.persistent, r.x, r.y, s.working, r);
}

ToolOutcome toolPress(ToolState& t, Canvas& c, const CanvasEvent& e) {
    ToolOutcome out;
    switch (t.mode) {
    case ToolMode::Brush:
    case ToolMode::Deform:
        // The brush draws from this point at the first move. Deform reads it at release as the
        // drag's start.
        t.last = {e.x, e.y};
        break;
    case ToolMode::Airbrush: {
        out.cursor = ToolCursor::Airbrush;
        Result<Raster> dab = loadAirbrushDab(t.airbrushImage, t.colour);
        // A dab that cannot be loaded only sets the status message; nothing is stamped and
        // canvasChanged stays false.
        if (!dab) {
            out.message = "喷枪图像无法使用，未喷涂：" + dab.error();
            break;
        }
        commitRect(c.Pichuaban, stampDab(c.Pichuaban.working, *dab, e.x, e.y));
        out.canvasChanged = true;
        break;
    }
    case ToolMode::Clone:
        // Alt + click picks the source; Ctrl + click too, for desktops that take Alt + click.
        if (e.shift == kAltKey || e.shift == kCtrlKey) {
            t.cloneSource = {e.x, e.y};
        } else {
            t.cloneStartX = e.x;
            t.cloneStartY = std::int16_t(roundEven(e.y));
        }
        break;
    case ToolMode::Soften:
    case ToolMode::SkinTone:
        break;
    }
    return out;
}

ToolOutcome toolStroke(ToolState& t, Canvas& c, const CanvasEvent& e) {
    ToolOutcome out;
    switch (t.mode) {
    case ToolMode::Brush:
        out.cursor = ToolCursor::Brush;
        // Each move draws one segment from the previous point and then moves last forward, so a
        // drag gives a connected line; the brush commits the whole canvas and the mirror.
        drawBrushLine(c.Pichuaban.working, t.last, {e.x, e.y}, t.brushSize, t.drawingColour);
        t.last = {e.x, e.y};
        commitCanvasAndMirror(c);
        out.canvasChanged = true;
        break;
    case ToolMode::Soften:
        out.cursor = ToolCursor::Soften;
        // The mirror keeps the picture from the start of the drag.
        commitRect(c.Pichuaban, softenStep(c.Pichuaban.working, c.Pichuaban1.working, e.x, e.y));
        out.canvasChanged = true;
        break;
    case ToolMode::Clone:
        out.cursor = ToolCursor::Clone;
        // The block is read from the persistent picture, and each step commits its rectangle back
        // into it, so later steps of the same drag can copy pixels cloned earlier.
        commitRect(c.Pichuaban, cloneStep(c.Pichuaban.working, c.Pichuaban.persistent,
                                          t.cloneSource, t.cloneStartX, t.cloneStartY, e.x, e.y));
        out.canvasChanged = true;
        break;
    case ToolMode::Deform:
        out.cursor = ToolCursor::Deform;
        // Deform only shows its cursor while dragging; the pull itself happens at the left
        // release.
        break;
    case ToolMode::Airbrush:
    case ToolMode::SkinTone:
        break;
    }
    return out;
}

ToolOutcome restore(Canvas& c, const CanvasEvent& e) {
    ToolOutcome out;
    out.cursor = ToolCursor::Restore;
    commitRect(c.Pichuaban, restoreStep(c.Pichuaban.working, c.offscreen, e.x, e.y));
    out.canvasChanged = true;
    return out;
}

ToolOutcome release(ToolState& t, Canvas& c, const CanvasEvent& e,
                    DecorationPlacement* decorations) {
    ToolOutcome out;
    // In decoration mode a left release only places a mark and returns before the canvas commit.
    if (e.button == kLeftButton) {
        if (decorations) {
            decorations->placeCurrentMark(e.x, e.y);
            out.canvasChanged = true;
            return out;
        }
        if (t.mode == ToolMode::Deform) {
            t.deformEndX = e.x;
            t.deformEndY = std::int16_t(roundEven(e.y));
            // Reads the persistent picture and writes the working one; the commit below makes the
            // result permanent.
            deformRelease(c.Pichuaban.working, c.Pichuaban.persistent, t.last, t.deformEndX,
                          t.deformEndY);
        }
    } else if (e.button == kRightButton) {
        if (decorations)
            decorations->undoLastMarkIfEnabled();
        out.cursor = toolCursor(t.mode);
    } else {
        // Any other button value returns an empty outcome without committing.
        return out;
    }
    // Left and right releases both end here, so a drag always finishes with the working picture
    // committed and the mirror refreshed.
    commitCanvasAndMirror(c);
    out.canvasChanged = true;
    return out;
}

} // namespace

std::string cursorFileName(ToolCursor c) {
    switch (c) {
    case ToolCursor::Brush:
        return "hb.ico";
    case ToolCursor::Airbrush:
        return "pq.ico";
    case ToolCursor::Soften:
        return "mh.ico";
    case ToolCursor::Clone:
        return "fz.ico";
    case ToolCursor::Deform:
        return "tm.ico";
    case ToolCursor::Restore:
        return "xp.ico";
    case ToolCursor::Unchanged:
        break;
    }
    // Unchanged has no image file, so it maps to the empty string.
    return {};
}

ToolCursor toolCursor(ToolMode m) {
    switch (m) {
    case ToolMode::Brush:
        return ToolCursor::Brush;
    case ToolMode::Airbrush:
        return ToolCursor::Airbrush;
    case ToolMode::Soften:
        return ToolCursor::Soften;
    case ToolMode::Clone:
        return ToolCursor::Clone;
    case ToolMode::Deform:
        return ToolCursor::Deform;
    case ToolMode::SkinTone:
        break;
    }
    // SkinTone has no cursor of its own.
    return ToolCursor::Unchanged;
}

ToolCursor selectTool(ToolState& t, const AppFolder& app, ToolMode mode) {
    t.mode = mode;
    if (mode == ToolMode::Airbrush)
        setBrushSize(t, app, t.brushSize);
    return toolCursor(mode);
}

void commitCanvasAndMirror(Canvas& c) {
    c.Pichuaban.commit();
    // The mirror is copied after the commit, so it holds the just-committed picture.
    c.Pichuaban1.working = c.Pichuaban.working;
}

ToolOutcome canvasEvent(ToolState& t, Canvas& c, const CanvasEvent& raw,
                        DecorationPlacement* decorations) {
    CanvasEvent e = raw;
    // Limits coordinates to plus or minus 2^20 (1048576) before any tool converts them to
    // integers.
    e.x = std::clamp(e.x, -kFar, kFar);
    e.y = std::clamp(e.y, -kFar, kFar);
    switch (e.kind) {
    case CanvasEventKind::Press:
        // Presses with another button, or any press in decoration mode, return an empty outcome.
        if (e.button == kLeftButton && !decorations)
            return toolPress(t, c, e);
        return {};
    case CanvasEventKind::Move:
        if (decorations)
            return {};
        // The button must equal the value exactly: with both buttons held (3), neither the stroke
        // nor the restore runs.
        if (e.button == kLeftButton)
            return toolStroke(t, c, e);
        if (e.button == kRightButton)
            return restore(c, e);
        return {};
    case CanvasEventKind::Release:
        return release(t, c, e, decorations);
    }
    return {};
}

} // namespace km
