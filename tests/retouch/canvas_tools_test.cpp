#include <gtest/gtest.h>

#include "compose/feature_image.h"
#include "retouch/canvas_tools.h"
#include "support/fixtures.h"

namespace km {
namespace {

constexpr Pixel kWhite = makePixel(255, 255, 255);
constexpr Pixel kBlack = makePixel(0, 0, 0);
constexpr Pixel kRed = makePixel(255, 0, 0);
constexpr Pixel kBlue = makePixel(0, 0, 255);

struct FakeDecorations : DecorationPlacement {
    int placed = 0, undone = 0;
    PointF at;
    void placeCurrentMark(double x, double y) override {
        ++placed;
        at = {x, y};
    }
    void undoLastMarkIfEnabled() override { ++undone; }
};

// A white canvas and mirror, a black composite (what the right button restores).
Canvas whiteCanvas() {
    Canvas c = Canvas::atLoad();
    c.Pichuaban.assign(Raster(kCanvasWidth, kCanvasHeight, kWhite));
    c.Pichuaban1.assign(c.Pichuaban.persistent);
    c.offscreen = Raster(kCanvasWidth, kCanvasHeight, kBlack);
    return c;
}

CanvasEvent ev(CanvasEventKind k, int button, double x, double y, int shift = 0) {
    return {k, button, shift, x, y};
}

TEST(CanvasDispatch, RoutesEveryEventByButtonAndMode) {
    using K = CanvasEventKind;
    struct Row {
        bool decorationMode;
        K kind;
        int button;
        // what follows
        bool lastPointMoved, brushDrew, restored, committed;
        int placed, undone;
        ToolCursor cursor;
    };
    const Row rows[] = {
        {false, K::Press, 1, true, false, false, false, 0, 0, ToolCursor::Unchanged},
        {false, K::Press, 2, false, false, false, false, 0, 0, ToolCursor::Unchanged},
        {false, K::Move, 1, true, true, false, true, 0, 0, ToolCursor::Brush},
        {false, K::Move, 2, false, false, true, false, 0, 0, ToolCursor::Restore},
        {false, K::Move, 3, false, false, false, false, 0, 0, ToolCursor::Unchanged},
        {false, K::Release, 1, false, false, false, true, 0, 0, ToolCursor::Unchanged},
        {false, K::Release, 2, false, false, false, true, 0, 0, ToolCursor::Brush},
        {false, K::Release, 4, false, false, false, false, 0, 0, ToolCursor::Unchanged},
        {true, K::Press, 1, false, false, false, false, 0, 0, ToolCursor::Unchanged},
        {true, K::Move, 1, false, false, false, false, 0, 0, ToolCursor::Unchanged},
        {true, K::Move, 2, false, false, false, false, 0, 0, ToolCursor::Unchanged},
        {true, K::Release, 1, false, false, false, false, 1, 0, ToolCursor::Unchanged},
        {true, K::Release, 2, false, false, false, true, 0, 1, ToolCursor::Brush},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "decorations " << r.decorationMode << " kind "
                                        << int(r.kind) << " button " << r.button);
        Canvas c = whiteCanvas();
        c.Pichuaban.working.set(0, 0, kRed); // drawn but not committed
        ToolState t(AppFolder("/nowhere"));
        t.last = {100, 100};
        t.brushSize = 3;
        t.drawingColour = kBlue;
        FakeDecorations deco;
        const ToolOutcome out =
            canvasEvent(t, c, ev(r.kind, r.button, 200, 200), r.decorationMode ? &deco : nullptr);
        EXPECT_EQ(t.last == (PointF{200, 200}), r.lastPointMoved);
        EXPECT_EQ(c.Pichuaban.persistent.at(150, 150) == kBlue, r.brushDrew);
        EXPECT_EQ(c.Pichuaban.persistent.at(200, 200) == kBlack, r.restored);
        EXPECT_EQ(c.Pichuaban.persistent.at(0, 0) == kRed, r.committed);
        EXPECT_EQ(c.Pichuaban1.working.at(0, 0) == kRed, r.committed);
        EXPECT_EQ(deco.placed, r.placed);
        EXPECT_EQ(deco.undone, r.undone);
        EXPECT_EQ(out.cursor, r.cursor);
        if (r.placed)
            EXPECT_EQ(deco.at, (PointF{200, 200}));
    }
}

TEST(CanvasDispatch, BrushClickWithoutMovementLeavesTheCanvas) {
    Canvas c = whiteCanvas();
    ToolState t(AppFolder("/nowhere"));
    setToolColour(t, 0x0000FF);
    for (CanvasEventKind k : {CanvasEventKind::Press, CanvasEventKind::Release})
        canvasEvent(t, c, ev(k, kLeftButton, 50, 60));
    EXPECT_EQ(c.Pichuaban.persistent, Raster(kCanvasWidth, kCanvasHeight, kWhite));
    // Moving draws from the press point in the chosen colour; the mirror follows each step.
    canvasEvent(t, c, ev(CanvasEventKind::Move, kLeftButton, 53, 60));
    for (int x = 49; x <= 54; ++x)
        EXPECT_EQ(c.Pichuaban.persistent.at(x, 60), x >= 50 && x <= 53 ? kBlue : kWhite) << x;
    EXPECT_EQ(c.Pichuaban.persistent.at(51, 61), kWhite);
    EXPECT_EQ(c.Pichuaban1.working, c.Pichuaban.persistent);
}

class AirbrushTool : public testing::Test {
  protected:
    void SetUp() override {
        test::makeAppFolders(dir.path());
        // Size 7's dab: 3 x 3, opaque in the middle pixel only.
        Raster dab(3, 3, 0);
        dab.set(1, 1, makePixel(9, 9, 9, 255));
        ASSERT_TRUE(writeFeatureImage(app.file("penqiang", "7.mmp"), dab).ok());
    }
    test::TempDir dir;
    AppFolder app{dir.path()};
};

TEST_F(AirbrushTool, KeepsTheSliderSizeAndStampsOnceAPress) {
    Canvas c = whiteCanvas();
    ToolState t(app);
    setToolColour(t, 0xFF0000);
    setBrushSize(t, app, 7);
    EXPECT_EQ(selectTool(t, app, ToolMode::Airbrush), ToolCursor::Airbrush);
    EXPECT_EQ(t.airbrushImage, app.file("penqiang", "7.mmp"));
    const ToolOutcome out = canvasEvent(t, c, ev(CanvasEventKind::Press, kLeftButton, 10, 20));
    EXPECT_TRUE(out.canvasChanged);
    EXPECT_TRUE(out.message.empty()) << out.message;
    // Top-left (round(8.5), round(18.5)) = (8, 18), drawn 2 x 2 from dab pixels 0 and 2: the
    // opaque middle pixel is the dropped one, so a 3 x 3 dab leaves no mark.
    EXPECT_EQ(c.Pichuaban.persistent, Raster(kCanvasWidth, kCanvasHeight, kWhite));

    // A 4 x 4 dab, opaque at (3, 3): drawn 3 x 3 from columns and rows 0, 2 and 3 (nearest), so
    // (3, 3) lands at the rectangle's far corner (10, 20).
    Raster dab(4, 4, 0);
    dab.set(3, 3, makePixel(1, 1, 1, 255));
    ASSERT_TRUE(writeFeatureImage(app.file("penqiang", "7.mmp"), dab).ok());
    canvasEvent(t, c, ev(CanvasEventKind::Press, kLeftButton, 10, 20)); // top-left (8, 18)
    const Raster afterPress = c.Pichuaban.persistent;
    EXPECT_EQ(afterPress.at(10, 20), kRed);
    Raster expected(kCanvasWidth, kCanvasHeight, kWhite);
    expected.set(10, 20, kRed);
    EXPECT_EQ(afterPress, expected);
    // Holding the button and moving sprays nothing more.
    for (double x : {30.0, 60.0, 90.0})
        canvasEvent(t, c, ev(CanvasEventKind::Move, kLeftButton, x, 20));
    EXPECT_EQ(c.Pichuaban.persistent, expected);
}

TEST_F(AirbrushTool, MissingOrBrokenDabStampsNothingAndSaysSo) {
    test::writeFileBytes(app.file("penqiang", "3.mmp"), "BM-not-a-dab");
    for (int size : {2, 3}) { // 2.mmp does not exist
        Canvas c = whiteCanvas();
        ToolState t(app);
        setBrushSize(t, app, size);
        selectTool(t, app, ToolMode::Airbrush);
        const ToolOutcome out = canvasEvent(t, c, ev(CanvasEventKind::Press, kLeftButton, 10, 10));
        EXPECT_FALSE(out.canvasChanged) << size;
        EXPECT_NE(out.message.find(t.airbrushImage), std::string::npos) << out.message;
        EXPECT_EQ(c.Pichuaban.persistent, Raster(kCanvasWidth, kCanvasHeight, kWhite));
    }
}

// A canvas with a sharp vertical edge at x = 100: black left, white right.
Canvas edgeCanvas() {
    Canvas c = whiteCanvas();
    for (int y = 0; y < kCanvasHeight; ++y)
        for (int x = 0; x < 100; ++x)
            c.Pichuaban.working.set(x, y, kBlack);
    commitCanvasAndMirror(c);
    return c;
}

TEST(CanvasDispatch, SoftenDeepensOnlyAcrossSeparateDrags) {
    ToolState t(AppFolder("/nowhere"));
    t.mode = ToolMode::Soften;
    auto drag = [&](Canvas& c, int passes) {
        canvasEvent(t, c, ev(CanvasEventKind::Press, kLeftButton, 100, 50));
        for (int i = 0; i < passes; ++i)
            canvasEvent(t, c, ev(CanvasEventKind::Move, kLeftButton, 100, 50));
        canvasEvent(t, c, ev(CanvasEventKind::Release, kLeftButton, 100, 50));
    };
    Canvas once = edgeCanvas(), twiceInOneDrag = edgeCanvas(), twoDrags = edgeCanvas();
    drag(once, 1);
    drag(twiceInOneDrag, 2);
    drag(twoDrags, 1);
    drag(twoDrags, 1);
    EXPECT_EQ(twiceInOneDrag.Pichuaban.persistent, once.Pichuaban.persistent);
    // Column 99 beside the edge: one pass mixes 3 white of 9. Column 98 stays black in one
    // pass; the second pass mixes the softened column 99 into it: 3 x 85 / 9 = 28.
    EXPECT_EQ(once.Pichuaban.persistent.at(99, 50), makePixel(85, 85, 85));
    EXPECT_EQ(once.Pichuaban.persistent.at(98, 50), kBlack);
    EXPECT_EQ(twoDrags.Pichuaban.persistent.at(98, 50), makePixel(28, 28, 28));
    // Column 101 stays white in one pass (its neighbours are white) but takes the softened
    // column 100 in the second.
    EXPECT_EQ(once.Pichuaban.persistent.at(101, 50), kWhite);
    EXPECT_EQ(twoDrags.Pichuaban.persistent.at(101, 50), makePixel(226, 226, 226));
}

TEST(CanvasDispatch, CloneSourceIsPickedWithAltOrCtrl) {
    // Source marker: a red pixel at (40, 40); the clone drawn at (200, 300) copies the block
    // around the source, so the red pixel appears at (200, 300) when the source is (40, 40).
    struct Row {
        int shift;
        bool picks;
    };
    for (const Row& r :
         {Row{kAltKey, true}, Row{kCtrlKey, true}, Row{kAltKey | 1, false}, Row{0, false}}) {
        Canvas c = whiteCanvas();
        c.Pichuaban.working.set(40, 40, kRed);
        commitCanvasAndMirror(c);
        ToolState t(AppFolder("/nowhere"));
        t.mode = ToolMode::Clone;
        canvasEvent(t, c, ev(CanvasEventKind::Press, kLeftButton, 40, 40, r.shift));
        canvasEvent(t, c, ev(CanvasEventKind::Release, kLeftButton, 40, 40));
        canvasEvent(t, c, ev(CanvasEventKind::Press, kLeftButton, 200, 300));
        canvasEvent(t, c, ev(CanvasEventKind::Move, kLeftButton, 200, 300));
        EXPECT_EQ(c.Pichuaban.persistent.at(200, 300) == kRed, r.picks) << r.shift;
        // Without a pick the source is (0, 0): the block at (0, 0) is white, nothing shows.
        if (!r.picks)
            EXPECT_EQ(c.Pichuaban.persistent.at(200, 300), kWhite);
    }
}

TEST(CanvasDispatch, RightDragRestoresTheCompositeInEveryTool) {
    for (int m = 0; m < kToolCount; ++m) {
        Canvas c = whiteCanvas();
        ToolState t(AppFolder("/nowhere"));
        t.mode = ToolMode(m);
        const ToolOutcome out = canvasEvent(t, c, ev(CanvasEventKind::Move, kRightButton, 60, 70));
        EXPECT_EQ(out.cursor, ToolCursor::Restore);
        // Centre at full weight, the mask's rim partly, beyond the block nothing.
        EXPECT_EQ(c.Pichuaban.persistent.at(60, 70), kBlack) << m;
        EXPECT_EQ(c.Pichuaban.persistent.at(35, 45), kWhite) << m; // corner of the block
        EXPECT_EQ(c.Pichuaban.persistent.at(34, 70), kWhite) << m; // left of it
        EXPECT_EQ(c.Pichuaban.persistent.at(35, 70), makePixel(247, 247, 247)) << m; // d 25: 8
    }
}

TEST(CanvasDispatch, DeformWorksOnReleaseFromThePressPoint) {
    Canvas c = edgeCanvas();
    ToolState t(AppFolder("/nowhere"));
    t.mode = ToolMode::Deform;
    canvasEvent(t, c, ev(CanvasEventKind::Press, kLeftButton, 90, 200));
    const ToolOutcome moved = canvasEvent(t, c, ev(CanvasEventKind::Move, kLeftButton, 110, 200));
    EXPECT_EQ(moved.cursor, ToolCursor::Deform);
    EXPECT_EQ(c.Pichuaban.persistent.at(105, 199), kWhite); // moving does not deform
    canvasEvent(t, c, ev(CanvasEventKind::Release, kLeftButton, 110, 200));
    EXPECT_EQ(t.deformEndX, 110);
    EXPECT_EQ(t.deformEndY, 200);
    // The centre (109, 199) is pulled from 10 to its left (x 99): black moved right with the drag.
    EXPECT_EQ(c.Pichuaban.persistent.at(109, 199), kBlack);
    EXPECT_EQ(c.Pichuaban1.working, c.Pichuaban.persistent);
    // A press and release at one point changes nothing.
    const Raster before = c.Pichuaban.persistent;
    canvasEvent(t, c, ev(CanvasEventKind::Press, kLeftButton, 150, 150));
    canvasEvent(t, c, ev(CanvasEventKind::Release, kLeftButton, 150, 150));
    EXPECT_EQ(c.Pichuaban.persistent, before);
}

} // namespace
} // namespace km
