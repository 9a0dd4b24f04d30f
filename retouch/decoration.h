#pragma once
// The decoration layer's marks: the mark table, the current mark, the stamp of a mark pair and
// the layer's own history of numbered BMP pairs in the temporary folder. Studio wraps these
// with the recomposition; windows and the canvas dispatch call the Studio.
#include <string>
#include <string_view>

#include "compose/app_folder.h"
#include "compose/portrait.h"
#include "platform/raster.h"
#include "platform/result.h"

namespace km {

constexpr int kMarkGroups = 5;     // zouwen, seban, heizhi, baheng, qita
constexpr int kMarksPerGroup = 12; // indexes 0..11 of each group

// A chosen mark: the colour image and the alpha template, stamped at one top-left corner so
// that the anchor (ax, ay) of the images lies under the mouse.
struct Mark {
    std::string colourFile; // full path; empty until a mark is chosen
    std::string alphaFile;  // full path
    int ax = 0, ay = 0;
    bool chosen() const { return !colourFile.empty(); }
    bool operator==(const Mark&) const = default;
};

struct MarkEntry {
    const char* caption; // as shown on the option, leading blank kept
    int ax, ay;
};

// Group folder by index 0..4 ("zouwen" ... "qita"); nullptr outside.
const char* markGroupFolder(int group);
// Group index of a folder name, or -1.
int markGroupIndex(std::string_view folder);
// The table row of mark index (0..11) of group (0..4); both must be in range.
const MarkEntry& markEntry(int group, int index);
// The mark's files below the application folder: folder/N.mmp and folder/Np.mmp.
Mark markOf(const AppFolder& app, int group, int index);
// The partial-clear pair baheng/12.mmp, baheng/12p.mmp with anchor (25, 25); the photo
// window's eraser uses the same mark.
Mark partialClearMark(const AppFolder& app);

// State of the main window for the whole run (never reset except by a portrait load, which
// clears the history so undo cannot paste old marks onto a new face).
struct DecorationState {
    Mark mark;                // current mark
    double dx = 0, dy = 0;    // top-left corner of the last stamp
    bool mode = false;        // decoration mode: set by the main menu's decorations page
    bool windowOpen = false;  // FrmXiushi is loaded; canvas clicks are placed only then
    bool eraser = false;      // the photo window's eraser holds the canvas (partial-clear mark)
    int n = 0;                // history position
    int t = 0;                // history top
    bool undoEnabled = false; // Command2
    bool redoEnabled = false; // Command3
    // The pictures that pair n holds on disk (empty when unknown): placing a mark on a layer
    // that still equals them need not write pair n again.
    Raster pairRgb, pairA;
};

// "temp/" + k + ".bmp" (PicRGB) or "temp/" + k + "p.bmp" (PicA).
std::string decorationSnapshotPath(const AppFolder& app, int k, bool alpha);

// Blends a premultiplied image over dst into the rectangle at (x, y) of size (w - 1) x (h - 1),
// nearest-neighbour (one column and one row dropped), clipped to dst.
void stampImage(Raster& dst, const Raster& premultiplied, int x, int y);

// The mark as the layer shows it on skin of the given colour, at the images' own size (the
// larger of the two): the colour image stamped on the empty colour layer, the alpha template on
// the empty opacity layer, then the colour weighted by the opacity over the skin. For the
// pictures on the decorations window's options.
Raster markPreview(const Raster& colour, const Raster& alphaTemplate, Pixel skin);

// Reads both images of mark m and stamps the colour image on the working image of PicRGB and
// the alpha template on that of PicA at round(x - ax), round(y - ay); the caller commits (or
// resets) the two layer surfaces. Fails, drawing nothing, when an image is missing or malformed.
Status stampMark(Canvas& c, const Mark& m, double x, double y);

// Places the current mark at (x, y): reads both images of the pair, stamps the colour image on
// PicRGB and the alpha template on PicA at round(x - ax), round(y - ay), commits both, and
// records the step: the pictures before as pair n (unless pair n holds them already) and after
// as pair n + 1 (written together),
// then n := n + 1, t := n, undo enabled, redo disabled. Fails, changing nothing, when no mark
// is chosen, a mark file is missing or malformed, or the pairs cannot be written. The caller
// recomposes.
Status placeMark(const AppFolder& app, Canvas& c, DecorationState& d, double x, double y);

// The three history steps; each returns false when it did nothing (button disabled, or no
// step left) and otherwise has loaded or emptied the layer, which the caller recomposes.
// A pair that is missing or unreadable loads as the empty layer; warning says why.
bool undoDecoration(const AppFolder& app, Canvas& c, DecorationState& d, std::string& warning);
bool redoDecoration(const AppFolder& app, Canvas& c, DecorationState& d, std::string& warning);
// Clear all: n := n - 1 (never below 0), layer emptied, no pair written.
void clearDecorations(Canvas& c, DecorationState& d);

// A new portrait (template, quick slot, photo overlay, initial template): n = t = 0, undo and
// redo disabled. The current mark and the mode stay.
void resetDecorationHistory(DecorationState& d);

} // namespace km
