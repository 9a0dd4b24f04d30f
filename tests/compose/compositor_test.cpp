/*
 * Tests the compositor that layers a portrait's feature images onto the canvas. It covers the
 * drawing order of manual, redraw and random compositions, alpha blending over the background, the
 * eye image split between left and right, skipping unreadable layers with a warning, and how
 * random and redraw compositions choose files with or without keep flags. Each test uses a
 * CompositorFixture that holds a temporary directory, app folder, portrait, canvas and compositor.
 * Image files are written under fixture folders before composing. A missing file gives one
 * warning, which the order test uses to read the drawing sequence.
 */
#include <gtest/gtest.h>

#include "compose/compositor.h"
#include "compose/feature_image.h"
#include "support/compositor_fixture.h"
#include "support/fixtures.h"

namespace km {
namespace {

using Fixture = test::CompositorFixture;

// Every layer points at a distinct missing file, so the warnings list the drawing order.
void pointAtMissingFiles(Slots& s) {
    s.lianxingname = "/missing/face";
    s.faxingname = "/missing/hair";
    s.meimaoxingname = "/missing/eyebrows";
    s.yjzname = "/missing/lefteye";
    s.yjyname = "/missing/righteye";
    s.biziname = "/missing/nose";
    s.zuixingname = "/missing/mouth";
    s.huziname = "/missing/beard";
    s.yanjingname = "/missing/glasses";
    s.maoziname = "/missing/hat";
    s.erhuanname = "/missing/earrings";
    s.xianglianname = "/missing/necklace";
    s.fuzhuangname = "/missing/clothing";
}

// Keeps the text after each warning's last '/', so the comparison depends on each warning ending
// with the missing path.
std::vector<std::string> drawnOrder(const std::vector<std::string>& warnings) {
    std::vector<std::string> order;
    for (const std::string& w : warnings)
        order.push_back(w.substr(w.rfind('/') + 1));
    return order;
}

// All three orders start with face and end with hair, earrings, beard, hat. They differ only in
// where nose, necklace, clothing, mouth and the eyebrows and eyes fall.
TEST(Compositor, DrawsTheThreeLayerOrders) {
    const std::vector<std::string> manual{
        "face",  "nose",    "necklace", "clothing", "eyebrows", "lefteye", "righteye",
        "mouth", "glasses", "hair",     "earrings", "beard",    "hat"};
    const std::vector<std::string> redraw{"face",     "necklace", "clothing", "nose",    "eyebrows",
                                          "lefteye",  "righteye", "mouth",    "glasses", "hair",
                                          "earrings", "beard",    "hat"};
    const std::vector<std::string> automatic{
        "face",    "eyebrows", "lefteye", "righteye", "necklace", "mouth", "nose",
        "glasses", "clothing", "hair",    "earrings", "beard",    "hat"};
    Fixture f;
    pointAtMissingFiles(f.p.slots);
    f.comp.composeManual();
    EXPECT_EQ(drawnOrder(f.comp.warnings()), manual);

    f.comp.clearWarnings();
    f.comp.composeRedraw(Category::Hat); // maozi has no file: one attempt keeps the image
    EXPECT_EQ(drawnOrder(f.comp.warnings()), redraw);

    f.comp.clearWarnings();
    f.p.keep.fill(true); // no random choice, so only the drawing order shows
    f.comp.composeRandom();
    EXPECT_EQ(drawnOrder(f.comp.warnings()), automatic);
}

TEST(Compositor, DecorationsSitBetweenClothingAndEyebrows) {
    // A decoration covering everything, then an opaque nose: the manual order draws the nose
    // under the mark, the automatic order over it.
    Fixture f;
    const std::string nose = f.dir.file("bizi/c01.mmp");
    test::writeSolidMmp(nose, 10, 10, makePixel(0, 0, 255));
    f.p.slots.biziname = nose;
    f.p.keep.fill(true);
    f.canvas.PicRGB.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(255, 0, 0)));
    f.canvas.PicA.assign(Raster(kCanvasWidth, kCanvasHeight, makePixel(255, 255, 255)));

    // With every keep flag set, the random composition chooses no new files. Both calls therefore
    // draw the same layers, and only the order decides the colour at (155, 198).
    f.comp.composeManual();
    EXPECT_EQ(f.canvas.Pichuaban.persistent.at(155, 198), makePixel(255, 0, 0));
    f.comp.composeRandom();
    EXPECT_EQ(f.canvas.Pichuaban.persistent.at(155, 198), makePixel(0, 0, 255));
}

// A 4 x 3 face lands with its top-left corner at (70, 60). (73, 62) is its last pixel and (74, 62)
// shows the background gradient. The shown raster must then equal both working rasters and the
// offscreen one.
TEST(Compositor, ShowCopiesToCanvasAndMirror) {
    Fixture f;
    const std::string face = f.dir.file("lianxing/oe01.mmp");
    test::writeSolidMmp(face, 4, 3, makePixel(10, 20, 30, 255));
    f.p.slots.lianxingname = face;
    f.comp.composeManual();
    const Raster& shown = f.canvas.Pichuaban.persistent;
    EXPECT_EQ(shown.at(70, 60), makePixel(10, 20, 30));
    EXPECT_EQ(shown.at(73, 62), makePixel(10, 20, 30));
    EXPECT_EQ(shown.at(74, 62), backgroundGradient().at(74, 62));
    EXPECT_EQ(shown, f.canvas.Pichuaban.working);
    EXPECT_EQ(shown, f.canvas.Pichuaban1.working);
    EXPECT_EQ(shown, f.canvas.offscreen);
}

TEST(Compositor, HalfTransparentLayerBlendsOverBackground) {
    Fixture f;
    const std::string nose = f.dir.file("bizi/c01.mmp");
    test::writeSolidMmp(nose, 2, 2, makePixel(200, 100, 50, 128));
    f.p.slots.biziname = nose;
    f.comp.composeManual();
    // premultiplied (100, 50, 25, 128) over white: c + round(255 x 127 / 255) = c + 127
    EXPECT_EQ(f.canvas.Pichuaban.persistent.at(150, 194),
              makePixel(227, 177, 152)); // row 194 is white
}

// Both eye slots name the same 140 x 10 black image. Black appears at the left eye's spot (115,
// 184), while the right eye's spot keeps the background gradient.
TEST(Compositor, NarrowEyeImageGivesTheLeftEyeOnly) {
    Fixture f;
    const std::string eye = f.dir.file("yanjin/ce01.mmp");
    test::writeSolidMmp(eye, 140, 10, makePixel(0, 0, 0, 255));
    f.p.slots.yjzname = eye;
    f.p.slots.yjyname = eye;
    f.comp.composeManual();
    const Raster& shown = f.canvas.Pichuaban.persistent;
    EXPECT_EQ(shown.at(115, 184), makePixel(0, 0, 0));
    EXPECT_NE(shown.at(200, 184), makePixel(0, 0, 0)); // right half's source is past the image
    EXPECT_EQ(shown.at(200, 184), backgroundGradient().at(200, 184));
}

// Twenty zero bytes form a file whose width reads as 0. Composition must still draw the mouth at
// (141, 271) and name the bad path in some warning.
TEST(Compositor, MalformedLayerIsLeftOutAndOthersDrawn) {
    Fixture f;
    const std::string bad = f.dir.file("bizi/c01.mmp");
    test::writeFileBytes(bad, std::string(20, '\0')); // width 0
    const std::string mouth = f.dir.file("zuixing/ce01.mmp");
    test::writeSolidMmp(mouth, 3, 3, makePixel(9, 9, 9, 255));
    f.p.slots.biziname = bad;
    f.p.slots.zuixingname = mouth;
    f.comp.composeManual();
    EXPECT_EQ(f.canvas.Pichuaban.persistent.at(141, 271), makePixel(9, 9, 9));
    // Searches every warning for the full path, not just the file name.
    bool named = false;
    for (const std::string& w : f.comp.warnings())
        named |= w.find(bad) != std::string::npos;
    EXPECT_TRUE(named);
}

// Each folder holds a single file, so every random pick is determined. The nose keeps a name with
// no file because keep[4] is set, and every other listed category is replaced.
TEST(Compositor, RandomRecompositionHonoursKeepFlags) {
    Fixture f;
    for (const char* name : {"faxing/zm01.mmp", "lianxing/oe01.mmp", "meimao/sn01.mmp",
                             "yanjin/ce01.mmp", "bizi/c01.mmp", "huzi/y01.mmp", "zuixing/ce01.mmp"})
        test::writeSolidMmp(f.dir.file(name), 2, 2, makePixel(1, 2, 3, 255));
    f.p.slots.biziname = "kept-nose";
    f.p.keep[4] = true; // nose
    f.comp.composeRandom();
    EXPECT_EQ(f.p.slots.biziname, "kept-nose");
    EXPECT_EQ(f.p.slots.faxingname, f.app.file("faxing", "zm01.mmp"));
    EXPECT_EQ(f.p.slots.lianxingname, f.app.file("lianxing", "oe01.mmp"));
    EXPECT_EQ(f.p.slots.meimaoxingname, f.app.file("meimao", "sn01.mmp"));
    EXPECT_EQ(f.p.slots.yjzname, f.app.file("yanjin", "ce01.mmp"));
    EXPECT_EQ(f.p.slots.yjyname, f.p.slots.yjzname); // both eyes the same image
    EXPECT_EQ(f.p.slots.huziname, f.app.file("huzi", "y01.mmp"));
    EXPECT_EQ(f.p.slots.zuixingname, f.app.file("zuixing", "ce01.mmp"));
}

// composeRedraw(Nose) picks a new nose even with every keep flag set, and leaves hair as it was.
TEST(Compositor, RedrawIgnoresKeepFlagsAndTouchesOneCategory) {
    Fixture f;
    test::writeSolidMmp(f.dir.file("bizi/c01.mmp"), 2, 2, makePixel(1, 2, 3, 255));
    f.p.keep.fill(true);
    f.p.slots.faxingname = "hair-stays";
    f.comp.composeRedraw(Category::Nose);
    EXPECT_EQ(f.p.slots.biziname, f.app.file("bizi", "c01.mmp"));
    EXPECT_EQ(f.p.slots.faxingname, "hair-stays");
}

// With yjBoth false, yjLeft false chooses only the right eye and yjLeft true only the left.
// Because p.woman is set, the pick comes from yanjinw even though yanjin holds a ce01.mmp too.
TEST(Compositor, EyeChoiceFollowsSideFlags) {
    Fixture f;
    test::writeSolidMmp(f.dir.file("yanjin/ce01.mmp"), 2, 2, makePixel(1, 2, 3, 255));
    test::writeSolidMmp(f.dir.file("yanjinw/ce01.mmp"), 2, 2, makePixel(1, 2, 3, 255));
    f.p.woman = true;
    f.p.yjBoth = false;
    f.p.yjLeft = false;
    f.p.slots.yjzname = "left-stays";
    f.comp.chooseEyes();
    EXPECT_EQ(f.p.slots.yjzname, "left-stays");
    EXPECT_EQ(f.p.slots.yjyname, f.app.file("yanjinw", "ce01.mmp"));

    f.p.yjLeft = true;
    f.p.slots.yjyname = "right-stays";
    f.comp.chooseEyes();
    // a woman's left eye comes from her folder too, as every category with a woman's folder
    EXPECT_EQ(f.p.slots.yjzname, f.app.file("yanjinw", "ce01.mmp"));
    EXPECT_EQ(f.p.slots.yjyname, "right-stays");
}

} // namespace
} // namespace km
