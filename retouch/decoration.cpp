/*
 * Handles the decoration marks: a fixed table of 5 groups of 12 entries with captions and anchors,
 * the file paths built from group folder and index, and the stamp of a mark's colour image onto
 * PicRGB and its alpha template onto PicA. The layer's history is a series of numbered BMP pairs
 * in the temp folder, with n as the position and t as the top. placeMark writes pair n if needed
 * and pair n + 1, then commits the layer; undo and redo move n between 0 and t and load pair n.
 * pairRgb and pairA remember what pair n holds on disk, so an unchanged layer is not written
 * twice.
 */
#include "retouch/decoration.h"

#include <algorithm>
#include <array>
#include <vector>

#include "compose/feature_image.h"
#include "compose/layers.h"
#include "platform/blend.h"
#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "platform/file_io.h"
#include "store/portrait_store.h"

namespace km {

namespace {

using GroupTable = std::array<MarkEntry, kMarksPerGroup>;

// The order gives the group index that markGroupFolder and markGroupIndex use.
const std::array<const char*, kMarkGroups> kFolders{"zouwen", "seban", "heizhi", "baheng", "qita"};

const std::array<GroupTable, kMarkGroups> kMarks{{
    {{{"抬头纹", 85, 35},
      {"左眼角纹", 25, 18},
      {"左眼角纹", 25, 18},
      {"眉间纹", 42, 30},
      {"左眼纹", 45, 32},
      {"右眼纹", 45, 32},
      {"眼袋", 32, 19},
      {"左笑纹", 40, 49},
      {"右笑纹", 40, 49},
      {"鼻间纹", 29, 22},
      {"左瘦纹", 40, 49},
      {"右瘦纹", 40, 49}}},
    {{{" 痤疮(单)", 10, 10},
      {" 痤疮(少)", 45, 45},
      {" 痤疮(多)", 50, 50},
      {" 雀斑(稀)", 20, 20},
      {" 雀斑(少)", 20, 20},
      {" 雀斑(多)", 40, 40},
      {"色斑(1)", 25, 25},
      {" 色斑(2)", 25, 25},
      {" 色斑(3)", 25, 25},
      {" 色斑(4)", 25, 25},
      {" 色斑(5)", 25, 25},
      {" 色斑(6)", 25, 25}}},
    {{{" 痣(小)", 25, 15},
      {"痣(中)", 25, 15},
      {" 痣(大)", 25, 15},
      {" 黑痣(小)", 25, 15},
      {" 黑痣(中)", 25, 15},
      {" 黑痣(大)", 25, 15},
      {" 胎记(1)", 25, 25},
      {" 胎记(2)", 25, 25},
      {" 胎记(3)", 25, 25},
      {" 胎记(4)", 25, 25},
      {" 胎记(5)", 25, 25},
      {" 胎记(6)", 25, 25}}},
    {{{" 疤痕(1)", 40, 40},
      {" 疤痕(2)", 40, 40},
      {" 疤痕(3)", 40, 40},
      {" 疤痕(4)", 40, 40},
      {" 疤痕(5)", 40, 40},
      {" 疤痕(6)", 40, 40},
      {" 疤痕(7)", 40, 40},
      {" 疤痕(8)", 40, 40},
      {" 疤痕(9)", 40, 40},
      {" 疤痕(10)", 40, 40},
      {" 酒窝左", 25, 25},
      {" 酒窝右", 25, 25}}},
    {{{"酒渣鼻小", 40, 33},
      {"酒渣鼻大", 40, 33},
      {"酒渣鼻重", 40, 33},
      {"招风耳左", 30, 50},
      {"招风耳右", 30, 50},
      {"大耳朵左", 30, 50},
      {"大耳朵右", 30, 50},
      {"粗糙皮肤", 20, 20},
      {"粗糙皮肤", 20, 20},
      {"白癜风小", 25, 25},
      {"白癜风中", 25, 25},
      {"白癜风大", 25, 25}}},
}};

Mark pairOf(const AppFolder& app, const char* folder, const std::string& stem, int ax, int ay) {
    // For example, the stem "3" in "heizhi" gives heizhi/3.mmp and heizhi/3p.mmp.
    return {app.file(folder, stem + ".mmp"), app.file(folder, stem + "p.mmp"), ax, ay};
}

void forgetPair(DecorationState& d) {
    // Empty rasters mean pair n's contents are unknown, so the next placeMark finds them unequal
    // to a non-empty layer and writes pair n.
    d.pairRgb = Raster();
    d.pairA = Raster();
}

// Loads pair k into the layer; the empty layer when it is missing or unreadable.
void loadPair(const AppFolder& app, int k, Canvas& c, DecorationState& d, std::string& warning) {
    loadDecorationPictures(decorationSnapshotPath(app, k, false),
                           decorationSnapshotPath(app, k, true), c, warning);
    forgetPair(d);
    // The pair is remembered only after a load without a warning; after a failed load the memory
    // stays empty.
    if (warning.empty()) {
        d.pairRgb = c.PicRGB.persistent;
        d.pairA = c.PicA.persistent;
    }
}

} // namespace

const char* markGroupFolder(int group) {
    return group >= 0 && group < kMarkGroups ? kFolders[std::size_t(group)] : nullptr;
}

int markGroupIndex(std::string_view folder) {
    for (int g = 0; g < kMarkGroups; ++g)
        if (folder == kFolders[std::size_t(g)])
            return g;
    return -1;
}

const MarkEntry& markEntry(int group, int index) {
    // There is no range check; an index outside 0..4 or 0..11 reads outside the table.
    return kMarks[std::size_t(group)][std::size_t(index)];
}

Mark markOf(const AppFolder& app, int group, int index) {
    const MarkEntry& e = markEntry(group, index);
    // The file stem is the index number, not the caption, so entries with the same caption still
    // have different files.
    return pairOf(app, markGroupFolder(group), std::to_string(index), e.ax, e.ay);
}

Mark partialClearMark(const AppFolder& app) {
    return pairOf(app, "baheng", "12", 25, 25);
}

std::string decorationSnapshotPath(const AppFolder& app, int k, bool alpha) {
    return app.file("temp", std::to_string(k) + (alpha ? "p.bmp" : ".bmp"));
}

void stampImage(Raster& dst, const Raster& premultiplied, int x, int y) {
    const int w = premultiplied.width(), h = premultiplied.height();
    // The whole image shrunk by one column and one row onto the layer; an image one pixel wide
    // or high shrinks to nothing.
    alphaBlend(dst, {x, y, w - 1, h - 1}, premultiplied, premultiplied.rect(), Sampling::Nearest);
}

Raster markPreview(const Raster& colour, const Raster& alphaTemplate, Pixel skin) {
    // Both images are stamped at the origin. Areas that neither covers keep kDecorationFill and an
    // alpha of black, and black leaves the skin as it is.
    const int w = std::max(colour.width(), alphaTemplate.width());
    const int h = std::max(colour.height(), alphaTemplate.height());
    Raster rgb(w, h, kDecorationFill), a(w, h, makePixel(0, 0, 0)), out(w, h, skin);
    stampImage(rgb, colour, 0, 0);
    stampImage(a, alphaTemplate, 0, 0);
    for (int y = 0; y < h; ++y) {
        const Pixel* c = rgb.row(y);
        const Pixel* m = a.row(y);
        Pixel* o = out.row(y);
        for (int x = 0; x < w; ++x) // the layer's rule: colour premultiplied by PicA's red
            o[x] = blendOver(premultiply((c[x] & 0x00FFFFFFu) | (Pixel(pixelR(m[x])) << 24)), o[x]);
    }
    return out;
}

Status stampMark(Canvas& c, const Mark& m, double x, double y) {
    // Both images are read before anything changes: a broken pair stamps nothing.
    Result<Raster> colour = loadFeatureImage(m.colourFile);
    if (!colour)
        return Status::failure("修饰图像无法使用：" + colour.error());
    Result<Raster> alpha = loadFeatureImage(m.alphaFile);
    if (!alpha)
        return Status::failure("修饰图像无法使用：" + alpha.error());
    // For example, x = 100.4 with ax = 25 gives left = 75.
    const int left = roundEven(x - m.ax), top = roundEven(y - m.ay);
    stampImage(c.PicRGB.working, *colour, left, top); // xiushi_tupian
    stampImage(c.PicA.working, *alpha, left, top);    // xiushi_moban
    return Status::success();
}

Status placeMark(const AppFolder& app, Canvas& c, DecorationState& d, double x, double y) {
    if (!d.mark.chosen())
        return Status::failure("请先在面部修饰窗口中选择一种修饰");
    std::vector<FileWrite> files;
    // Pair n: the pictures before the stamp, unless the last step wrote or loaded them there.
    if (d.pairRgb != c.PicRGB.persistent || d.pairA != c.PicA.persistent) {
        Result<std::string> rgb = encodeBmp24(c.PicRGB.persistent);
        Result<std::string> a = encodeBmp24(c.PicA.persistent);
        if (!rgb || !a)
            return Status::failure("修饰图层无法保存");
        files.push_back({decorationSnapshotPath(app, d.n, false), std::move(*rgb)});
        files.push_back({decorationSnapshotPath(app, d.n, true), std::move(*a)});
    }
    if (Status s = stampMark(c, d.mark, x, y); !s)
        return s;

    // Pair n + 1: the pictures after it. Both pairs or neither, so a failed write leaves the
    // layer and the history as they were.
    Result<std::string> rgb = encodeBmp24(c.PicRGB.working);
    Result<std::string> a = encodeBmp24(c.PicA.working);
    Status written = Status::failure("修饰图层无法保存");
    if (rgb && a) {
        files.push_back({decorationSnapshotPath(app, d.n + 1, false), std::move(*rgb)});
        files.push_back({decorationSnapshotPath(app, d.n + 1, true), std::move(*a)});
        ensureFolder(app.tempFolder());
        // All pending files go to a single call, so pair n and pair n + 1 are written together.
        written = writeFilesReplacing(files);
    }
    if (!written) {
        // Resetting drops the stamp from the working pictures, so the layer matches its committed
        // state again.
        c.PicRGB.reset();
        c.PicA.reset();
        return Status::failure("修饰记录无法保存，修饰未添加：" + written.message);
    }
    c.PicRGB.commit();
    c.PicA.commit();
    d.pairRgb = c.PicRGB.persistent;
    d.pairA = c.PicA.persistent;
    d.dx = x - d.mark.ax;
    d.dy = y - d.mark.ay;
    d.n += 1;
    // Setting the top to n discards the steps that lay beyond it.
    d.t = d.n;
    d.undoEnabled = true;
    // Nothing lies beyond the new top: a redo here would load a pair of an abandoned branch.
    d.redoEnabled = false;
    return Status::success();
}

bool undoDecoration(const AppFolder& app, Canvas& c, DecorationState& d, std::string& warning) {
    // At position 0 there is no earlier pair to load.
    if (!d.undoEnabled || d.n <= 0)
        return false;
    d.n -= 1;
    loadPair(app, d.n, c, d, warning);
    if (d.n == 0)
        d.undoEnabled = false;
    d.redoEnabled = true;
    return true;
}

bool redoDecoration(const AppFolder& app, Canvas& c, DecorationState& d, std::string& warning) {
    // Redo needs n below the top t. For example, n = 2 and t = 3 loads pair 3 and then disables
    // redo.
    if (!d.redoEnabled || d.n >= d.t)
        return false;
    d.undoEnabled = true;
    d.n += 1;
    loadPair(app, d.n, c, d, warning);
    if (d.n == d.t)
        d.redoEnabled = false;
    return true;
}

void clearDecorations(Canvas& c, DecorationState& d) {
    // For example, n = 3 and t = 3 gives n = 2 with redo enabled, and redo then loads pair 3, the
    // layer as it was before the clear; at n = 0, n stays 0.
    if (d.n > 0)
        d.n -= 1;
    emptyDecorations(c);
    forgetPair(d);
    if (d.n == 0)
        d.undoEnabled = false;
    // Redo brings back the layer as it was before the clear, when that step was recorded.
    d.redoEnabled = d.n < d.t;
}

void resetDecorationHistory(DecorationState& d) {
    // The current mark and the mode are left as they are.
    forgetPair(d);
    d.n = 0;
    d.t = 0;
    d.undoEnabled = false;
    d.redoEnabled = false;
}

} // namespace km
