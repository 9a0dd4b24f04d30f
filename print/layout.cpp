/*
 * Holds the print sheet's geometry tables and the model behind the print window. sheetFrames and
 * sizeRow give frame and caption positions in twips, and the choose methods switch sheets and set
 * which texts and buttons show. planPrint turns the current state into page positions scaled by
 * kPrintScale. The counts in frameCount, the rectangles in sheetFrames and the pictures arrays
 * must agree in size.
 */
#include "print/layout.h"

namespace km {

namespace {

constexpr int kTwoW = 2100, kTwoH = 2655;     // two-person and four-up frames
constexpr int kSmallW = 1620, kSmallH = 2040; // three-person and nine-up frames

struct SizeRow {
    TwipRect frame;
    int titleTop, bodyTop;
};

// Any value other than Small, Medium or Large, Full included, gets the full-page frame. Its
// caption tops of 0 are never used, because chooseSize returns before reading them for Full.
SizeRow sizeRow(SingleSize s) {
    switch (s) {
    case SingleSize::Small:
        return {{2500, 2595, 1755, 2216}, 1900, 6690};
    case SingleSize::Medium:
        return {{2000, 1785, 2865, 3615}, 1400, 7000};
    case SingleSize::Large:
        return {{1660, 1575, 3525, 4455}, 1400, 7000};
    case SingleSize::Full:
        break;
    }
    return {{700, 1000, 5542, 7000}, 0, 0};
}

} // namespace

int frameCount(Sheet s) {
    // The array is indexed by the enum's value, so its order must follow Sheet.
    static constexpr int counts[kSheetCount] = {1, 2, 3, 4, 9};
    return counts[int(s)];
}

std::vector<TwipRect> sheetFrames(Sheet s, SingleSize single) {
    switch (s) {
    case Sheet::Single:
        return {sizeRow(single).frame};
    case Sheet::Two:
        return {{1140, 2520, kTwoW, kTwoH}, {3675, 2505, kTwoW, kTwoH}};
    case Sheet::Three:
        return {{810, 2430, kSmallW, kSmallH},
                {2640, 2445, kSmallW, kSmallH},
                {4440, 2445, kSmallW, kSmallH}};
    case Sheet::Four:
        // Four-up lists the bottom pair first, then the top right and top left frames. Pictures
        // follow this index order, not reading order.
        return {{915, 5580, kTwoW, kTwoH},
                {3945, 5550, kTwoW, kTwoH},
                {3930, 1425, kTwoW, kTwoH},
                {915, 1440, kTwoW, kTwoH}};
    case Sheet::Nine:
        break;
    }
    // Nine-up's order is the middle row, then the top row from right to left, then the bottom row.
    return {{675, 3840, kSmallW, kSmallH},  {2640, 3855, kSmallW, kSmallH},
            {4605, 3855, kSmallW, kSmallH}, {4590, 1050, kSmallW, kSmallH},
            {2640, 1065, kSmallW, kSmallH}, {660, 1050, kSmallW, kSmallH},
            {675, 6540, kSmallW, kSmallH},  {2715, 6570, kSmallW, kSmallH},
            {4680, 6555, kSmallW, kSmallH}};
}

PrintLayout::PrintLayout(Raster portrait) {
    pictures[0][0] = std::move(portrait);
}

const Raster& PrintLayout::picture(Sheet s, int frame) const {
    // at() throws std::out_of_range for a frame index beyond the sheet's count; the sheet index is
    // not checked.
    return pictures[std::size_t(s)].at(std::size_t(frame));
}

void PrintLayout::setPicture(Sheet s, int frame, Raster r) {
    pictures[std::size_t(s)].at(std::size_t(frame)) = std::move(r);
}

void PrintLayout::show(Sheet s, bool textButtons) {
    sheet = s;
    textButtonsEnabled = textButtons;
}

void PrintLayout::chooseTwo() {
    show(Sheet::Two, true);
    title.top = 1900;
    body.top = 6690;
    // Image1's picture replaces whatever frame 0 of this sheet held. textsVisible is left as it
    // is, so after four-up or nine-up the captions stay hidden until addText.
    setPicture(Sheet::Two, 0, picture(Sheet::Single, 0));
}

void PrintLayout::chooseThree() {
    show(Sheet::Three, true);
    title.top = 1900;
    body.top = 6500;
    setPicture(Sheet::Three, 0, picture(Sheet::Single, 0));
}

void PrintLayout::chooseFour() {
    show(Sheet::Four, false);
    // Four-up and nine-up hide the captions and disable the text buttons, and every frame takes
    // Image1's picture.
    textsVisible = false;
    for (int i = 0; i < 4; ++i)
        setPicture(Sheet::Four, i, picture(Sheet::Single, 0));
}

void PrintLayout::chooseNine() {
    show(Sheet::Nine, false);
    textsVisible = false;
    for (int i = 0; i < 9; ++i)
        setPicture(Sheet::Nine, i, picture(Sheet::Single, 0));
}

void PrintLayout::chooseSize(SingleSize size) {
    show(Sheet::Single, true);
    single = size;
    // chosenOption is the size's value, from 1 for Small to 4 for Full. Medium, for example, puts
    // the title top at 1400 and the body top at 7000.
    chosenOption = int(size);
    if (size == SingleSize::Full) {
        textsVisible = false;
        return;
    }
    const SizeRow row = sizeRow(size);
    title.top = row.titleTop;
    body.top = row.bodyTop;
}

PrintPlan planPrint(const PrintLayout& layout) {
    PrintPlan plan;
    plan.sheet = layout.sheet;
    const std::vector<TwipRect> frames = sheetFrames(layout.sheet, layout.single);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (layout.picture(layout.sheet, int(i)).isNull())
            continue; // an empty frame is a blank place
        // Frames without a picture are skipped but keep their index in frame. For example, Two's
        // frame 0 at left 1140 prints at x 1960.8, top 2520 prints at y 4334.4, and width 2100
        // becomes 3612.
        const TwipRect& f = frames[i];
        // x = left x 1.72 - 1000 in the shifted coordinates, left x 1.72 on the paper.
        plan.pictures.push_back({int(i), f.left * kPrintScale, f.top * kPrintScale,
                                 f.width * kPrintScale, f.height * kPrintScale});
    }
    const bool textLayout =
        layout.sheet == Sheet::Single || layout.sheet == Sheet::Two || layout.sheet == Sheet::Three;
    if (textLayout && layout.textsVisible) {
        // Caption tops are in window twips while frames are sheet-relative, so the sheet's top of
        // 630 is subtracted first: a title at 1900 prints at (1900 - 630) x 1.72 = 2184.4. Point
        // sizes are fixed at 24 and 16, whatever the boxes' fonts.
        const int sheetTop = kSheetOnWindow.top;
        plan.texts.push_back({true, 24, kTextLeft, (layout.title.top - sheetTop) * kPrintScale});
        plan.texts.push_back({false, 16, kTextLeft, (layout.body.top - sheetTop) * kPrintScale});
    }
    return plan;
}

} // namespace km
