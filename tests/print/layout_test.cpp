/*
 * Checks how PrintLayout's choices (a single size, a two, three, four or nine person sheet, adding
 * or removing text) set the sheet, its frame table, the title and body boxes, text visibility,
 * button enablement and the chosen option. planPrint then turns a layout into a PrintPlan: frame
 * and text positions in twips are multiplied by 1.72, empty frames are left out, and texts appear
 * only when visible and the sheet allows them. Every table row builds a fresh PrintLayout, so the
 * steps of one row never carry over into another.
 */
#include <gtest/gtest.h>

#include <functional>

#include "print/layout.h"

namespace km {
namespace {

// A 38 x 48 raster of one colour; the tests tell pictures apart by colour alone.
Raster solid(Pixel p) {
    return Raster(38, 48, p);
}

// Table-driven: each row lists steps applied in order to a new layout, then the state expected
// after them.
TEST(PrintLayout, ChoicesSetSheetFramesTextBoxesAndButtons) {
    using Step = std::function<void(PrintLayout&)>;
    struct Row {
        const char* what;
        std::vector<Step> steps;
        Sheet sheet;
        TwipRect firstFrame;
        // Box tops are in twips. The left edges are the same in every row, so they are checked as
        // constants below.
        int titleTop, bodyTop;
        bool textsVisible, buttonsEnabled;
        // Expected chosenOption: 0 at load and for the multi-person sheets, 1 to 4 for Small,
        // Medium, Large and Full.
        int option;
    };
    const Step two = [](PrintLayout& l) { l.chooseTwo(); };
    const Step three = [](PrintLayout& l) { l.chooseThree(); };
    const Step four = [](PrintLayout& l) { l.chooseFour(); };
    const Step nine = [](PrintLayout& l) { l.chooseNine(); };
    const Step add = [](PrintLayout& l) { l.addText(); };
    const Step remove = [](PrintLayout& l) { l.removeText(); };
    // Captures the size by value, so each row's closure carries its own size.
    auto size = [](SingleSize s) { return Step([s](PrintLayout& l) { l.chooseSize(s); }); };
    // The load position and a Medium choice share frame {2000, 1785, 2865, 3615} as {x, y, width,
    // height}, but the title top differs: 1425 at load, 1400 after Medium. "four-up keeps texts
    // hidden after two" shows that changing the sheet does not move the boxes, which stay at two's
    // 1900 and 6690.
    const Row rows[] = {
        {"at load", {}, Sheet::Single, {2000, 1785, 2865, 3615}, 1425, 7005, true, true, 0},
        {"small",
         {size(SingleSize::Small)},
         Sheet::Single,
         {2500, 2595, 1755, 2216},
         1900,
         6690,
         true,
         true,
         1},
        {"medium",
         {size(SingleSize::Medium)},
         Sheet::Single,
         {2000, 1785, 2865, 3615},
         1400,
         7000,
         true,
         true,
         2},
        {"large",
         {size(SingleSize::Large)},
         Sheet::Single,
         {1660, 1575, 3525, 4455},
         1400,
         7000,
         true,
         true,
         3},
        {"full page hides the texts, buttons stay",
         {size(SingleSize::Full)},
         Sheet::Single,
         {700, 1000, 5542, 7000},
         1425,
         7005,
         false,
         true,
         4},
        {"full page, then add text",
         {size(SingleSize::Full), add},
         Sheet::Single,
         {700, 1000, 5542, 7000},
         1425,
         7005,
         true,
         true,
         4},
        {"two persons", {two}, Sheet::Two, {1140, 2520, 2100, 2655}, 1900, 6690, true, true, 0},
        {"three persons",
         {three},
         Sheet::Three,
         {810, 2430, 1620, 2040},
         1900,
         6500,
         true,
         true,
         0},
        {"four-up", {four}, Sheet::Four, {915, 5580, 2100, 2655}, 1425, 7005, false, false, 0},
        {"nine-up", {nine}, Sheet::Nine, {675, 3840, 1620, 2040}, 1425, 7005, false, false, 0},
        {"four-up keeps texts hidden after two",
         {two, four},
         Sheet::Four,
         {915, 5580, 2100, 2655},
         1900,
         6690,
         false,
         false,
         0},
        {"a size after nine-up enables the buttons",
         {nine, size(SingleSize::Large)},
         Sheet::Single,
         {1660, 1575, 3525, 4455},
         1400,
         7000,
         false,
         true,
         3},
        {"remove text",
         {remove},
         Sheet::Single,
         {2000, 1785, 2865, 3615},
         1425,
         7005,
         false,
         true,
         0},
    };
    // Every row runs on its own new layout.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        PrintLayout l(solid(makePixel(1, 2, 3)));
        for (const Step& s : r.steps)
            s(l);
        EXPECT_EQ(l.sheet, r.sheet);
        // For the Single sheet the frame depends on the single size, hence l.single; front() is
        // frame 0.
        EXPECT_EQ(sheetFrames(l.sheet, l.single).front(), r.firstFrame);
        EXPECT_EQ(l.title.top, r.titleTop);
        EXPECT_EQ(l.body.top, r.bodyTop);
        EXPECT_EQ(l.title.left, 3540);
        EXPECT_EQ(l.body.left, 3480);
        EXPECT_EQ(l.textsVisible, r.textsVisible);
        EXPECT_EQ(l.textButtonsEnabled, r.buttonsEnabled);
        EXPECT_EQ(l.chosenOption, r.option);
    }
}

// Frames are listed by index, with y growing down the page. Four-up runs from lower left to lower
// right, upper right and upper left. Nine-up takes the middle row left to right, then the top row
// right to left, then the bottom row left to right.
TEST(PrintLayout, FrameTablesInIndexOrder) {
    struct Row {
        Sheet sheet;
        std::vector<TwipRect> frames;
    };
    const Row rows[] = {
        {Sheet::Two, {{1140, 2520, 2100, 2655}, {3675, 2505, 2100, 2655}}},
        {Sheet::Three,
         {{810, 2430, 1620, 2040}, {2640, 2445, 1620, 2040}, {4440, 2445, 1620, 2040}}},
        {Sheet::Four,
         {{915, 5580, 2100, 2655},
          {3945, 5550, 2100, 2655},
          {3930, 1425, 2100, 2655},
          {915, 1440, 2100, 2655}}},
        {Sheet::Nine,
         {{675, 3840, 1620, 2040},
          {2640, 3855, 1620, 2040},
          {4605, 3855, 1620, 2040},
          {4590, 1050, 1620, 2040},
          {2640, 1065, 1620, 2040},
          {660, 1050, 1620, 2040},
          {675, 6540, 1620, 2040},
          {2715, 6570, 1620, 2040},
          {4680, 6555, 1620, 2040}}},
    };
    // Example: 1620 / 2040 = 0.7941 against 380 / 480 = 0.7917, a gap of 0.0025, inside the 0.005
    // tolerance.
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.sheet));
        EXPECT_EQ(sheetFrames(r.sheet), r.frames);
        EXPECT_EQ(frameCount(r.sheet), int(r.frames.size()));
        for (const TwipRect& f : r.frames) // the portrait's 380 x 480 proportion
            EXPECT_NEAR(double(f.width) / f.height, 380.0 / 480.0, 0.005);
    }
}

// chooseTwo fills frame 0 from the single portrait and keeps a picture already set on frame 1.
// chooseThree fills only frame 0. Four-up and nine-up copy the Single sheet's frame 0 into every
// frame at the moment they are chosen.
TEST(PrintLayout, LayoutsFillFramesFromTheSinglePortrait) {
    const Raster portrait = solid(makePixel(10, 20, 30));
    const Raster other = solid(makePixel(200, 0, 0));
    PrintLayout l(portrait);
    // Set before chooseTwo, so the choice is what must leave it in place.
    l.setPicture(Sheet::Two, 1, other);
    l.chooseTwo();
    EXPECT_EQ(l.picture(Sheet::Two, 0), portrait);
    EXPECT_EQ(l.picture(Sheet::Two, 1), other) << "the second person keeps its picture";
    l.chooseThree();
    EXPECT_EQ(l.picture(Sheet::Three, 0), portrait);
    EXPECT_TRUE(l.picture(Sheet::Three, 1).isNull());
    // Replacing the single picture changes what the later four-up and nine-up choices copy.
    l.setPicture(Sheet::Single, 0, other);
    l.chooseFour();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l.picture(Sheet::Four, i), other);
    l.chooseNine();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(l.picture(Sheet::Nine, i), other);
}

// Pictures scale each twip value by 1.72. A text's y is its box top less 630, then scaled. The
// title's x of 1000 is not scaled. The title is 24 points, the body 16.
TEST(PrintLayout, PrintPlanScalesFramesAndPlacesTexts) {
    PrintLayout l(solid(makePixel(10, 20, 30)));
    PrintPlan p = planPrint(l);
    ASSERT_EQ(p.pictures.size(), 1u);
    EXPECT_DOUBLE_EQ(p.pictures[0].x, 2000 * 1.72);
    EXPECT_DOUBLE_EQ(p.pictures[0].y, 1785 * 1.72);
    EXPECT_DOUBLE_EQ(p.pictures[0].width, 2865 * 1.72);
    EXPECT_DOUBLE_EQ(p.pictures[0].height, 3615 * 1.72);
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_TRUE(p.texts[0].title);
    EXPECT_EQ(p.texts[0].pointSize, 24);
    // (1425 - 630) * 1.72 = 795 * 1.72 = 1367.4.
    EXPECT_DOUBLE_EQ(p.texts[0].y, (1425 - 630) * 1.72);
    EXPECT_DOUBLE_EQ(p.texts[0].x, 1000);
    EXPECT_FALSE(p.texts[1].title);
    EXPECT_EQ(p.texts[1].pointSize, 16);
    EXPECT_DOUBLE_EQ(p.texts[1].y, (7005 - 630) * 1.72);

    // Two persons with only frame 0 filled: the second place stays blank.
    l.chooseTwo();
    // Frame 1 of the two-person sheet holds no picture, so the plan has one picture only.
    p = planPrint(l);
    EXPECT_EQ(p.sheet, Sheet::Two);
    ASSERT_EQ(p.pictures.size(), 1u);
    EXPECT_EQ(p.pictures[0].frame, 0);
    EXPECT_DOUBLE_EQ(p.texts[0].y, (1900 - 630) * 1.72);
    EXPECT_DOUBLE_EQ(p.texts[1].y, (6690 - 630) * 1.72);

    // Four-up prints no text even after the boxes are shown again.
    l.chooseFour();
    // addText makes the boxes visible again, but the four-up plan still carries no text.
    l.addText();
    p = planPrint(l);
    ASSERT_EQ(p.pictures.size(), 4u);
    EXPECT_TRUE(p.texts.empty());
    // pictures[3] is the upper-left frame of the four-up table: 915 * 1.72 = 1573.8.
    EXPECT_DOUBLE_EQ(p.pictures[3].x, 915 * 1.72);
    EXPECT_DOUBLE_EQ(p.pictures[3].y, 1440 * 1.72);

    // Hidden texts are not printed.
    l.chooseSize(SingleSize::Small);
    // Small size with the texts removed: texts are hidden, so the plan has none.
    l.removeText();
    EXPECT_TRUE(planPrint(l).texts.empty());
    // The full page with text added prints it over the portrait.
    l.chooseSize(SingleSize::Full);
    // Full size hides the texts, and addText brings them back. Width 5542 * 1.72 = 9532.24.
    l.addText();
    p = planPrint(l);
    EXPECT_EQ(p.texts.size(), 2u);
    EXPECT_DOUBLE_EQ(p.pictures[0].width, 5542 * 1.72);
}

} // namespace
} // namespace km
