/*
 * Exercises the decoration layer of a Studio: stamping a shrunk mark into a layer, placing marks
 * at an anchor offset, and the numbered snapshot pairs behind undo, redo, right release and clear.
 * Fixture builds a temporary application folder holding 3 x 3 mark pairs, with a studio over it.
 * Many tests choose a mark, call xiushiPlace, and then compare PicRGB and PicA, the composite, and
 * DecorationState's n, t and enabled flags against expectations. The history walk builds its
 * expected layers by replaying placements on fresh fixtures, and it reads the temp folder listing
 * to see which snapshot pairs exist. Failing placements, damaged pairs and portrait loads are
 * checked for what they must leave unchanged or reset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "compose/feature_image.h"
#include "compose/studio.h"
#include "platform/blend.h"
#include "platform/bmp.h"
#include "platform/dirlist.h"
#include "retouch/decoration.h"
#include "support/fixtures.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// The 3 x 3 colour mark (straight alpha). Shrunk to 2 x 2 by dropping the middle column and
// row, only its corners reach the layer: R opaque red, G half-transparent green, an invisible
// corner and B opaque blue. The middle pixels are yellow and must never appear.
Raster colourMark() {
    const Pixel y = makePixel(255, 255, 0);
    Raster m(3, 3, y);
    m.set(0, 0, makePixel(255, 0, 0));
    m.set(2, 0, makePixel(0, 255, 0, 128));
    // The invisible corner has alpha 0 but non-zero colour; once premultiplied it adds nothing, so
    // the cells it lands on keep F.
    m.set(0, 2, makePixel(9, 9, 9, 0));
    m.set(2, 2, makePixel(0, 0, 255));
    return m;
}

// Expected layer pixels by letter: F the empty colour layer, R, G (green over F), B.
Pixel colourPixel(char c) {
    switch (c) {
    case 'R':
        return makePixel(255, 0, 0);
    case 'G':
        // premultiplied (0, 128, 0, 128) over F = (255, 192, 128, 255):
        // 0 + round(255 x 127 / 255) = 127, 128 + round(192 x 127 / 255) = 224,
        // 0 + round(128 x 127 / 255) = 64, alpha 128 + 127 = 255
        return makePixel(127, 224, 64);
    case 'B':
        return makePixel(0, 0, 255);
    // Any letter other than R, G and B, in practice F, gives the fill colour, which is what an
    // untouched or invisibly stamped cell keeps.
    default:
        return kDecorationFill;
    }
}

// Rows are read at stride 4 because each three-letter row is followed by '/', so this layout only
// fits w = 3; for "RGF/FBF/FFF", (x, y) = (1, 1) reads index 5, the 'B'.
Raster expectedGrid(const char* rows, int w, int h) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.set(x, y, colourPixel(rows[y * 4 + x]));
    return r;
}

TEST(DecorationStamp, ThreeByThreeMarkOnThreeByThreeLayerClipsAtEveryEdge) {
    Raster mark = colourMark();
    // The mark is premultiplied before stamping, which is why the 'G' expectation is premultiplied
    // green blended over the fill.
    premultiply(mark);
    struct Case {
        int x, y;
        const char* rows; // three rows of three letters, separated by '/'
    } cases[] = {
        {0, 0, "RGF/FBF/FFF"},   {1, 1, "FFF/FRG/FFB"},  {-1, 0, "GFF/BFF/FFF"},
        {2, 0, "FFR/FFF/FFF"},   {0, -1, "FBF/FFF/FFF"}, {0, 2, "FFF/FFF/RGF"},
        {-1, -1, "BFF/FFF/FFF"}, {2, 2, "FFF/FFF/FFR"},  {3, 0, "FFF/FFF/FFF"},
        {-2, 0, "FFF/FFF/FFF"},  {0, -2, "FFF/FFF/FFF"}, {0, 3, "FFF/FFF/FFF"},
    };
    // Each case starts from a fresh fill-coloured layer, so no earlier stamp leaks into the next
    // case. At (-1, 0), layer column 0 receives the shrunk right column, G above B. Offsets of 3
    // or -2 put the whole 2 x 2 outside, and the layer stays all F.
    for (const Case& c : cases) {
        Raster layer(3, 3, kDecorationFill);
        stampImage(layer, mark, c.x, c.y);
        EXPECT_EQ(layer, expectedGrid(c.rows, 3, 3)) << "stamp at " << c.x << "," << c.y;
    }
}

TEST(DecorationStamp, OnePixelWideMarkShrinksToNothing) {
    Raster layer(3, 3, kDecorationFill);
    // A width or height of 1 leaves no pixels after the shrink, so even opaque black, which would
    // clearly show, leaves the fill untouched.
    stampImage(layer, Raster(1, 3, makePixel(0, 0, 0)), 0, 0);
    stampImage(layer, Raster(3, 1, makePixel(0, 0, 0)), 0, 0);
    EXPECT_EQ(layer, Raster(3, 3, kDecorationFill));
}

// A small application folder with mark pairs of the 3 x 3 kind.
struct Fixture {
    // Members are initialised in declaration order, so dir must stay above app, whose initialiser
    // reads dir.path(). The studio is made only in the constructor body, after the mark files
    // exist.
    test::TempDir dir;
    AppFolder app{dir.path()};
    std::unique_ptr<Studio> studio;

    Fixture() {
        test::makeAppFolders(dir.path());
        // wrinkles 0 (anchor 85, 35), acne 0 (anchor 10, 10), and the partial clear
        writePair("zouwen", "0", colourMark(), makePixel(200, 200, 200));
        writePair("seban", "0", colourMark(), makePixel(90, 90, 90));
        writePair("baheng", "12", Raster(3, 3, kDecorationFill), makePixel(0, 0, 0));
        // Every Fixture seeds its studio with the same value 3, so fresh fixtures in different
        // tests start alike.
        studio = std::make_unique<Studio>(app, std::make_unique<SeededRandom>(3));
    }
    // Writes the colour image as n.mmp and a 3 x 3 template of the given grey as np.mmp, the
    // naming markOf produces in the table test. A failing ASSERT here returns from this helper
    // only, not from the fixture constructor.
    void writePair(const char* group, const std::string& n, const Raster& colour, Pixel grey) {
        ASSERT_TRUE(writeFeatureImage(app.file(group, n + ".mmp"), colour));
        ASSERT_TRUE(writeFeatureImage(app.file(group, n + "p.mmp"), Raster(3, 3, grey)));
    }
    const Canvas& canvas() const { return studio->canvas(); }
    const DecorationState& state() const { return studio->decoration(); }
    // Gives an empty set when the temp folder is missing or has been replaced by a plain file, so
    // listings can still be compared after the failure test removes it.
    std::set<std::string> tempFiles() const {
        std::set<std::string> names;
        if (!fs::is_directory(app.tempFolder()))
            return names;
        for (const auto& e : fs::directory_iterator(app.tempFolder()))
            names.insert(e.path().filename().string());
        return names;
    }
};

// The layers in their empty state: colour filled with kDecorationFill and alpha black, the two
// images that pair 0 holds before the first mark.
Raster emptyColour() {
    return Raster(kCanvasWidth, kCanvasHeight, kDecorationFill);
}
Raster emptyAlpha() {
    return Raster(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0));
}

TEST(DecorationPlace, StampsBothRastersAtRoundedAnchorOffsetAcrossCanvasEdges) {
    struct Case {
        double x, y;
        int left, top; // round(x - ax), round(y - ay) with ties to even, anchor (10, 10)
    } cases[] = {
        {20, 30, 10, 20},     {9.5, 10.5, 0, 0},     {10.5, 11.5, 0, 2},
        {9.4, 10, -1, 0},     {10, 9, 0, -1},        {388, 100, 378, 90},
        {389, 489, 379, 479}, {389.5, 100, 380, 90}, // the last one lies wholly outside
    };
    for (const Case& c : cases) {
        Fixture f;
        // Mark (1, 0) is the acne mark with anchor (10, 10), and the top-left is x - 10 and y - 10
        // rounded. For example, (10.5, 11.5) gives 0.5 -> 0 and 1.5 -> 2 under ties to even, and
        // 9.4 gives -0.6 -> -1.
        f.studio->chooseMark(1, 0);
        ASSERT_TRUE(f.studio->xiushiPlace(c.x, c.y)) << c.x << "," << c.y;
        Raster rgb = emptyColour(), alpha = emptyAlpha();
        // Corners of the 3 x 3 mark land at (left, top) .. (left + 1, top + 1).
        const char* letters = "RGFB";
        // k runs over the shrunk corners in row order, so 'F' at k = 2 is the bottom-left corner
        // with invisible colour. Corners off the canvas are skipped, matching the clipped stamp.
        for (int k = 0; k < 4; ++k) {
            const int x = c.left + k % 2, y = c.top + k / 2;
            if (x < 0 || y < 0 || x >= kCanvasWidth || y >= kCanvasHeight)
                continue;
            rgb.set(x, y, colourPixel(letters[k]));
            alpha.set(x, y, makePixel(90, 90, 90)); // opaque grey template over black
        }
        EXPECT_EQ(f.canvas().PicRGB.persistent, rgb) << c.x << "," << c.y;
        EXPECT_EQ(f.canvas().PicA.persistent, alpha) << c.x << "," << c.y;
        // After placing, the working colour image must show no difference from the persistent one.
        EXPECT_EQ(f.canvas().PicRGB.working, rgb);
        // dx and dy keep the unrounded offset, for example 9.5 - 10 = -0.5, while the stamp uses
        // the rounded one.
        EXPECT_DOUBLE_EQ(f.state().dx, c.x - 10);
        EXPECT_DOUBLE_EQ(f.state().dy, c.y - 10);
    }
}

TEST(DecorationPlace, MarkShowsInCompositeAndSurvivesRecomposition) {
    Fixture f;
    f.studio->chooseMark(1, 0);
    ASSERT_TRUE(f.studio->xiushiPlace(110, 210)); // top-left (100, 200)
    // Opacity 90 of the red colour over the white background below row 194:
    // (255, 255, 255) -> premultiplied red (90, 0, 0, 90) over white
    // = (90 + round(255 x 165 / 255), round(255 x 165 / 255), same) = (255, 165, 165)
    const Pixel marked = makePixel(255, 165, 165);
    // Both the composite and the mirror's working image show the mark. (102, 200), just right of
    // the 2 x 2 corners, stays white.
    EXPECT_EQ(f.canvas().Pichuaban.persistent.at(100, 200), marked);
    EXPECT_EQ(f.canvas().Pichuaban1.working.at(100, 200), marked);
    EXPECT_EQ(f.canvas().Pichuaban.persistent.at(102, 200), makePixel(255, 255, 255));
    // Recomposing from the layers must reproduce the mark, so the mark has to live in PicRGB and
    // PicA and not only in the composite.
    f.studio->huaban_hecheng1();
    EXPECT_EQ(f.canvas().Pichuaban.persistent.at(100, 200), marked);
}

TEST(DecorationPlace, SketchLookIsReappliedAfterPlacing) {
    Fixture f;
    // sketchMode is set before placing, so the placement itself has to reapply the grey look for
    // the composite pixel to come out grey.
    f.studio->portrait().sketchMode = true;
    f.studio->chooseMark(1, 0);
    ASSERT_TRUE(f.studio->xiushiPlace(110, 210));
    const Pixel p = f.canvas().Pichuaban.persistent.at(100, 200);
    EXPECT_EQ(pixelR(p), pixelG(p));
    EXPECT_EQ(pixelG(p), pixelB(p));
    // the reddened pixel is darker in grey than its white neighbour
    EXPECT_LT(pixelR(p), pixelR(f.canvas().Pichuaban.persistent.at(103, 200)));
}

TEST(DecorationPlace, FailuresRecordNoStepAndLeaveTheLayer) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> setUp;
        const char* message; // part of the status line
    } cases[] = {
        {"no mark chosen", [](Fixture&) {}, "选择"},
        {"missing colour image",
         [](Fixture& f) {
             f.studio->chooseMark(1, 0);
             fs::remove(f.app.file("seban", "0.mmp"));
         },
         "0.mmp"},
        {"missing alpha template",
         [](Fixture& f) {
             f.studio->chooseMark(1, 0);
             fs::remove(f.app.file("seban", "0p.mmp"));
         },
         "0p.mmp"},
        {"truncated colour image",
         [](Fixture& f) {
             f.studio->chooseMark(1, 0);
             const std::string p = f.app.file("seban", "0.mmp");
             test::writeFileBytes(p, test::readFileBytes(p).substr(0, 30));
         },
         "损坏"},
        {"snapshot pair cannot be written",
         [](Fixture& f) {
             f.studio->chooseMark(1, 0);
             fs::remove_all(f.app.tempFolder()); // a file where the folder was
             test::writeFileBytes(f.dir.file("temp"), "x");
         },
         "无法保存"},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The good placement leaves pairs 0 and 1 on disk, so each failure is checked against a
        // non-empty history that must stay as it is.
        f.studio->chooseMark(0, 0); // one good step first: n = t = 1
        ASSERT_TRUE(f.studio->xiushiPlace(200, 200));
        // Draining the queue here means the messages read after the failing call belong to that
        // call alone.
        f.studio->takeMessages();
        // Clearing the chosen mark sets up the "no mark chosen" case; the other cases choose the
        // acne mark again in setUp.
        f.studio->decoration().mark = {};
        const Raster rgb = f.canvas().PicRGB.persistent, alpha = f.canvas().PicA.persistent;
        const std::set<std::string> files = f.tempFiles();
        c.setUp(f);
        // In the last case the temp folder is now a file, so this listing is empty, while files
        // still holds the four names from the good step.
        const std::set<std::string> before = f.tempFiles();

        // The failure must leave n, t, both layers (persistent and working) and the temp listing
        // as they were. Its message must also appear among the queued messages.
        const Status s = f.studio->xiushiPlace(50, 50);
        EXPECT_FALSE(s) << c.name;
        EXPECT_NE(s.message.find(c.message), std::string::npos) << c.name << ": " << s.message;
        const std::vector<std::string> msgs = f.studio->takeMessages();
        EXPECT_NE(std::find(msgs.begin(), msgs.end(), s.message), msgs.end()) << c.name;
        EXPECT_EQ(f.state().n, 1) << c.name;
        EXPECT_EQ(f.state().t, 1) << c.name;
        EXPECT_EQ(f.canvas().PicRGB.persistent, rgb) << c.name;
        EXPECT_EQ(f.canvas().PicA.persistent, alpha) << c.name;
        EXPECT_EQ(f.canvas().PicRGB.working, rgb) << c.name;
        EXPECT_EQ(f.canvas().PicA.working, alpha) << c.name;
        EXPECT_EQ(f.tempFiles(), before) << c.name;
        EXPECT_EQ(files, std::set<std::string>({"0.bmp", "0p.bmp", "1.bmp", "1p.bmp"}));
    }
}

// The walk through placing, undo, redo and clear all. Layers are named by the marks they hold:
// E empty, A (wrinkle at 100, 100), AB (and acne at 300, 300), C (acne at 200, 200 only).
TEST(DecorationHistory, UndoRedoClearWalk) {
    // One studio runs through every row in order, so each row's expectation depends on all the
    // rows before it.
    Fixture f;
    enum Op { PlaceA, PlaceB, PlaceC, Undo, Redo, Clear, RightRelease };
    struct Row {
        // acted is the expected return value. n is the current step and t the highest step a redo
        // can reach; after PlaceC at n = 1, t drops to 1 and redo is disabled.
        Op op;
        bool acted;
        int n, t;
        bool undo, redo;
        const char* layer;
        int pairs; // pairs 0 .. pairs-1 exist in temp/, nothing else
    } rows[] = {
        {PlaceA, true, 1, 1, true, false, "A", 2},
        {PlaceB, true, 2, 2, true, false, "AB", 3},
        {Undo, true, 1, 2, true, true, "A", 3},
        {RightRelease, true, 0, 2, false, true, "E", 3},
        {Undo, false, 0, 2, false, true, "E", 3},
        {Redo, true, 1, 2, true, true, "A", 3},
        {Redo, true, 2, 2, true, false, "AB", 3},
        {Redo, false, 2, 2, true, false, "AB", 3},
        {Clear, true, 1, 2, true, true, "E", 3},
        {Redo, true, 2, 2, true, false, "AB", 3},
        {Clear, true, 1, 2, true, true, "E", 3},
        {Undo, true, 0, 2, false, true, "E", 3}, // pair 0: before the first mark
        {Clear, true, 0, 2, false, true, "E", 3},
        {Redo, true, 1, 2, true, true, "A", 3},
        {PlaceC, true, 2, 2, true, false, "AC", 3}, // overwrites pair 2, nothing to redo
        {Redo, false, 2, 2, true, false, "AC", 3},
        {Clear, true, 1, 2, true, true, "E", 3},
        {Clear, true, 0, 2, false, true, "E", 3},
        {Clear, true, 0, 2, false, true, "E", 3}, // never below 0
        {PlaceC, true, 1, 1, true, false, "C", 3},
        {Undo, true, 0, 1, false, true, "E", 3},
    };
    // The layers each name stands for, built through the same placement on fresh studios.
    auto layerOf = [](const std::string& marks) {
        // Expected layers come from replaying the same placements on a fresh fixture, so the walk
        // checks the history's bookkeeping rather than fixed pixel values. "AC" means A then C.
        Fixture g;
        for (char m : marks) {
            if (m == 'A') {
                g.studio->chooseMark(0, 0);
                g.studio->xiushiPlace(185, 135);
            } else if (m == 'B') {
                g.studio->chooseMark(1, 0);
                g.studio->xiushiPlace(310, 310);
            } else if (m == 'C') {
                g.studio->chooseMark(1, 0);
                g.studio->xiushiPlace(210, 210);
            }
        }
        return std::make_pair(g.canvas().PicRGB.persistent, g.canvas().PicA.persistent);
    };
    // Cached by name, so each expected layer is built only once.
    std::map<std::string, std::pair<Raster, Raster>> layers;
    int line = 0;
    for (const Row& r : rows) {
        ++line;
        // Stays true for Clear, whose call result is not read.
        bool acted = true;
        switch (r.op) {
        case PlaceA:
            f.studio->chooseMark(0, 0);
            acted = bool(f.studio->xiushiPlace(185, 135));
            break;
        case PlaceB:
            f.studio->chooseMark(1, 0);
            acted = bool(f.studio->xiushiPlace(310, 310));
            break;
        case PlaceC:
            f.studio->chooseMark(1, 0);
            acted = bool(f.studio->xiushiPlace(210, 210));
            break;
        case Undo:
            acted = f.studio->chexiao_hecheng();
            break;
        case RightRelease:
            // In the walk, the right release takes n from 1 to 0, just as an undo would.
            acted = f.studio->xiushiRightRelease();
            break;
        case Redo:
            acted = f.studio->xiushiRedo();
            break;
        case Clear:
            // Each clear empties both layers and lowers n by one, never below 0, and leaves t and
            // the pair files alone. A later redo restores step n + 1, as AB returns after the
            // first clear.
            f.studio->xiushiClear();
            break;
        }
        EXPECT_EQ(acted, r.acted) << "row " << line;
        EXPECT_EQ(f.state().n, r.n) << "row " << line;
        EXPECT_EQ(f.state().t, r.t) << "row " << line;
        EXPECT_EQ(f.state().undoEnabled, r.undo) << "row " << line;
        EXPECT_EQ(f.state().redoEnabled, r.redo) << "row " << line;
        // "E" maps to the empty string, so layerOf places nothing and yields a fresh fixture's
        // empty layers.
        const std::string name = r.layer == std::string("E") ? "" : r.layer;
        if (!layers.count(name))
            layers.emplace(name, layerOf(name));
        const auto& [rgb, alpha] = layers.at(name);
        EXPECT_EQ(f.canvas().PicRGB.persistent, rgb) << "row " << line;
        EXPECT_EQ(f.canvas().PicA.persistent, alpha) << "row " << line;
        // Pair 2, once written, stays listed even after PlaceC at n = 0 drops t to 1. Files past t
        // are not removed.
        std::set<std::string> files;
        for (int k = 0; k < r.pairs; ++k)
            files.insert({std::to_string(k) + ".bmp", std::to_string(k) + "p.bmp"});
        EXPECT_EQ(f.tempFiles(), files) << "row " << line;
        // Missing feature layers may produce messages, but none of them may mention temp, so every
        // snapshot read and write in the walk must succeed.
        for (const std::string& m : f.studio->takeMessages()) // feature layers may be missing
            EXPECT_EQ(m.find("temp"), std::string::npos) << "row " << line << ": " << m;
    }
}

TEST(DecorationHistory, SnapshotPairsHoldTheLayerBeforeAndAfterEachMark) {
    Fixture f;
    f.studio->chooseMark(1, 0);
    ASSERT_TRUE(f.studio->xiushiPlace(110, 110));
    // Pair k holds the layers after step k, with index 0 being the empty layers before the first
    // mark. The last argument selects the pair's alpha file.
    Result<Raster> before = readBmp(decorationSnapshotPath(f.app, 0, false));
    Result<Raster> beforeA = readBmp(decorationSnapshotPath(f.app, 0, true));
    Result<Raster> after = readBmp(decorationSnapshotPath(f.app, 1, false));
    Result<Raster> afterA = readBmp(decorationSnapshotPath(f.app, 1, true));
    ASSERT_TRUE(before && beforeA && after && afterA);
    EXPECT_EQ(*before, emptyColour());
    EXPECT_EQ(*beforeA, emptyAlpha());
    // The files must equal the layers in memory exactly, so reading back a snapshot BMP must give
    // every pixel unchanged.
    EXPECT_EQ(*after, f.canvas().PicRGB.persistent);
    EXPECT_EQ(*afterA, f.canvas().PicA.persistent);
}

TEST(DecorationHistory, UndoReturnsToALayerChangedOutsideTheHistory) {
    Fixture f;
    f.studio->chooseMark(1, 0);
    ASSERT_TRUE(f.studio->xiushiPlace(110, 110));
    // Something replaces the layer without a portrait load (as an overlay might).
    Canvas& c = f.studio->canvas();
    // The layers are replaced after pair 1 was written, so pair 1 no longer matches them.
    c.PicRGB.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(1, 2, 3)));
    c.PicA.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(4, 4, 4)));
    const Raster rgb = c.PicRGB.persistent, alpha = c.PicA.persistent;
    // Undoing this placement has to give back the replaced layers rather than the layers saved
    // after the first mark.
    ASSERT_TRUE(f.studio->xiushiPlace(200, 200));
    ASSERT_TRUE(f.studio->chexiao_hecheng());
    EXPECT_EQ(c.PicRGB.persistent, rgb);
    EXPECT_EQ(c.PicA.persistent, alpha);
}

TEST(DecorationHistory, StepOntoMissingOrBrokenPairLoadsEmptyLayerAndSaysSo) {
    // Deleted files and garbage bytes must both be handled the same way.
    for (bool broken : {false, true}) {
        Fixture f;
        f.studio->chooseMark(1, 0);
        ASSERT_TRUE(f.studio->xiushiPlace(110, 110));
        ASSERT_TRUE(f.studio->xiushiPlace(150, 150));
        ASSERT_TRUE(f.studio->chexiao_hecheng()); // n = 1
        for (bool alpha : {false, true}) {
            const std::string p = decorationSnapshotPath(f.app, 2, alpha);
            if (broken)
                test::writeFileBytes(p, "BM broken");
            else
                fs::remove(p);
        }
        f.studio->takeMessages();
        // Redo still succeeds and moves to step 2. It loads the empty layers in place of the
        // unreadable pair, and the first queued message names 2.bmp.
        ASSERT_TRUE(f.studio->xiushiRedo());
        EXPECT_EQ(f.state().n, 2);
        EXPECT_EQ(f.canvas().PicRGB.persistent, emptyColour());
        EXPECT_EQ(f.canvas().PicA.persistent, emptyAlpha());
        const std::vector<std::string> msgs = f.studio->takeMessages();
        ASSERT_FALSE(msgs.empty());
        EXPECT_NE(msgs.front().find("2.bmp"), std::string::npos) << msgs.front();
    }
}

TEST(DecorationHistory, RightReleaseUndoWaitsForANewMarkAfterTheWindowReloads) {
    Fixture f;
    // Marks are placed while the window is loaded; the unload and reload in between mean the right
    // release has nothing to take back at first.
    f.studio->xiushiWindowLoaded();
    f.studio->chooseMark(1, 0);
    ASSERT_TRUE(f.studio->xiushiPlace(110, 110));
    ASSERT_TRUE(f.studio->xiushiPlace(150, 150));
    f.studio->xiushiWindowUnloaded();
    f.studio->xiushiWindowLoaded();
    // Neither call acts until a new mark is placed. That mark makes n = 3, and the right release
    // then takes it back to 2.
    EXPECT_FALSE(f.studio->xiushiRightRelease());
    EXPECT_FALSE(f.studio->xiushiRedo());
    EXPECT_EQ(f.state().n, 2);
    ASSERT_TRUE(f.studio->xiushiPlace(200, 200));
    EXPECT_TRUE(f.studio->xiushiRightRelease());
    EXPECT_EQ(f.state().n, 2);
}

TEST(DecorationHistory, CanvasGoesToPlacementOnlyWhileModeIsOnAndWindowIsLoaded) {
    struct Case {
        bool mode, window, takes;
    } cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const Case& c : cases) {
        Fixture f;
        f.studio->decoration().mode = c.mode;
        if (c.window)
            f.studio->xiushiWindowLoaded();
        // Only mode on together with a loaded window hands the canvas to placement.
        EXPECT_EQ(f.studio->decorationTakesCanvas(), c.takes) << c.mode << c.window;
    }
}

TEST(DecorationHistory, LoadingAPortraitRestartsTheHistory) {
    struct Case {
        const char* name;
        std::function<Status(Fixture&)> load;
    } cases[] = {
        {"initial template", [](Fixture& f) { return f.studio->CHUSHI_MOBAN(); }},
        {"quick slot", [](Fixture& f) { return f.studio->linshi_dchx("hx1"); }},
        {"template file",
         [](Fixture& f) { return f.studio->openTemplate(f.dir.file("xtmb/a.mb")); }},
    };
    for (const Case& c : cases) {
        Fixture f;
        // These files give the quick slot "hx1" and the template file something to load.
        test::writeFileBytes(f.app.portraitStore(),
                             "[hx]\r\nwoman=False\r\n[hx1]\r\nwoman=False\r\n");
        test::writeFileBytes(f.dir.file("xtmb/a.mb"), "[hx]\r\nwoman=False\r\n");
        f.studio->chooseMark(1, 0);
        ASSERT_TRUE(f.studio->xiushiPlace(110, 110));
        ASSERT_TRUE(f.studio->xiushiPlace(150, 150));
        ASSERT_TRUE(f.studio->chexiao_hecheng()); // undo and redo both enabled
        // Every load must reset n and t to 0 and disable both undo and redo, even with a redo
        // pending.
        ASSERT_TRUE(c.load(f)) << c.name;
        EXPECT_EQ(f.state().n, 0) << c.name;
        EXPECT_EQ(f.state().t, 0) << c.name;
        EXPECT_FALSE(f.state().undoEnabled) << c.name;
        EXPECT_FALSE(f.state().redoEnabled) << c.name;
        EXPECT_FALSE(f.studio->chexiao_hecheng()) << c.name;
        EXPECT_FALSE(f.studio->xiushiRedo()) << c.name;
        EXPECT_EQ(f.canvas().PicA.persistent, emptyAlpha()) << c.name;
        // The next mark's undo returns to the loaded layer, not to old marks.
        ASSERT_TRUE(f.studio->xiushiPlace(300, 300)) << c.name;
        ASSERT_TRUE(f.studio->chexiao_hecheng()) << c.name;
        EXPECT_EQ(f.canvas().PicA.persistent, emptyAlpha()) << c.name;
    }
}

TEST(DecorationMarks, TableGivesFilesAndAnchors) {
    // Nothing is created under /lib; the marks are compared on their path strings and anchors.
    const AppFolder app("/lib");
    struct Case {
        int group, index;
        const char* colour;
        const char* alpha;
        int ax, ay;
        const char* caption;
    } cases[] = {
        {0, 0, "/lib/zouwen/0.mmp", "/lib/zouwen/0p.mmp", 85, 35, "抬头纹"},
        {0, 9, "/lib/zouwen/9.mmp", "/lib/zouwen/9p.mmp", 29, 22, "鼻间纹"},
        {1, 2, "/lib/seban/2.mmp", "/lib/seban/2p.mmp", 50, 50, " 痤疮(多)"},
        {1, 6, "/lib/seban/6.mmp", "/lib/seban/6p.mmp", 25, 25, "色斑(1)"},
        {2, 1, "/lib/heizhi/1.mmp", "/lib/heizhi/1p.mmp", 25, 15, "痣(中)"},
        {3, 9, "/lib/baheng/9.mmp", "/lib/baheng/9p.mmp", 40, 40, " 疤痕(10)"},
        {3, 11, "/lib/baheng/11.mmp", "/lib/baheng/11p.mmp", 25, 25, " 酒窝右"},
        {4, 6, "/lib/qita/6.mmp", "/lib/qita/6p.mmp", 30, 50, "大耳朵右"},
        {4, 8, "/lib/qita/8.mmp", "/lib/qita/8p.mmp", 20, 20, "粗糙皮肤"},
    };
    for (const Case& c : cases) {
        // The group index picks the folder: 0 zouwen, 1 seban, 2 heizhi, 3 baheng, 4 qita. The
        // index picks the n.mmp and np.mmp names.
        const Mark m = markOf(app, c.group, c.index);
        EXPECT_EQ(m, (Mark{c.colour, c.alpha, c.ax, c.ay})) << c.group << "/" << c.index;
        // Some captions begin with a space; EXPECT_STREQ compares bytes, so that space is part of
        // the expected entry.
        EXPECT_STREQ(markEntry(c.group, c.index).caption, c.caption);
    }
    // The partial clear is baheng index 12 with anchor (25, 25), the pair the fixture writes with
    // a fill-coloured image and a black template.
    EXPECT_EQ(partialClearMark(app), (Mark{"/lib/baheng/12.mmp", "/lib/baheng/12p.mmp", 25, 25}));
    EXPECT_EQ(markGroupIndex("qita"), 4);
    EXPECT_EQ(markGroupIndex("penqiang"), -1);
}

TEST(DecorationMarks, PartialClearTakesAwayOpacityUnderIt) {
    Fixture f;
    f.studio->chooseMark(1, 0);
    ASSERT_TRUE(f.studio->xiushiPlace(110, 110)); // mark corners at (100..101, 100..101)
    f.studio->choosePartialClear();
    // Anchor (25, 25) at (125, 125) puts the clear's top-left on (100, 100), right over the acne
    // mark, so its black template and fill-coloured image bring both layers back to empty.
    ASSERT_TRUE(f.studio->xiushiPlace(125, 125)); // clear corners at (100..101, 100..101)
    EXPECT_EQ(f.canvas().PicA.persistent, emptyAlpha());
    EXPECT_EQ(f.canvas().PicRGB.persistent, emptyColour());
}

} // namespace
} // namespace km
