#pragma once
// The print window's sheet without the window: which sheet shows, its frames and their
// pictures, the caption boxes and the text buttons, and what printing puts on the page.
#include <array>
#include <string>
#include <vector>

#include "platform/raster.h"

namespace km {

// Piczhi1 .. Piczhi5.
enum class Sheet { Single, Two, Three, Four, Nine };
constexpr int kSheetCount = 5;

// Twips (15 to a screen pixel, 1440 to an inch).
struct TwipRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipRect&) const = default;
};

// The preview sheet on the window: A4 proportion, all five at the same place.
constexpr TwipRect kSheetOnWindow{2790, 630, 6915, 9750};
// One preview twip is printed as 1.72 page twips.
constexpr double kPrintScale = 1.72;

// The single layout's sizes: "小", "中", "大", "特大（满幅）" (Option1..Option4).
enum class SingleSize { Small = 1, Medium, Large, Full };

// Frame rectangles of a sheet in index order, relative to the sheet. The single layout's frame
// is where the current size puts it.
std::vector<TwipRect> sheetFrames(Sheet s, SingleSize single = SingleSize::Medium);
int frameCount(Sheet s);

struct PrintLayout {
    Sheet sheet = Sheet::Single;
    SingleSize single = SingleSize::Medium;
    int chosenOption = 0; // 0 at load: no option button selected
    // RichTextBox1 and RichTextBox2 on the window.
    TwipRect title{3540, 1425, 5055, 750};
    TwipRect body{3480, 7005, 6120, 3000};
    bool textsVisible = true;
    bool textButtonsEnabled = true;
    // Each frame's picture, straight alpha as loaded; an empty raster is an empty frame.
    std::array<std::vector<Raster>, kSheetCount> pictures{
        std::vector<Raster>(1), std::vector<Raster>(2), std::vector<Raster>(3),
        std::vector<Raster>(4), std::vector<Raster>(9)};

    // At load Image1 takes the finished portrait.
    explicit PrintLayout(Raster portrait = {});

    const Raster& picture(Sheet s, int frame) const;
    void setPicture(Sheet s, int frame, Raster r);

    void chooseTwo();   // "两人常规格式"
    void chooseThree(); // "三人常规格式"
    void chooseFour();  // "四联平铺打印"
    void chooseNine();  // "九联平铺打印"
    void chooseSize(SingleSize size);
    void addText() { textsVisible = true; }     // "添加文字"
    void removeText() { textsVisible = false; } // "去掉文字"

  private:
    void show(Sheet s, bool textButtons);
};

// What printing puts on the page, in page twips measured from the paper's top-left corner.
struct PrintedPicture {
    int frame = 0;
    double x = 0, y = 0, width = 0, height = 0;
};
struct PrintedText {
    bool title = false; // RichTextBox1's text, else RichTextBox2's
    int pointSize = 0;
    double x = 0, y = 0; // top-left of the first line
};
struct PrintPlan {
    Sheet sheet = Sheet::Single;
    std::vector<PrintedPicture> pictures; // frames holding a picture, index order
    std::vector<PrintedText> texts;
};

// The left print position of text: the job starts by setting the horizontal origin to -1000,
// so page coordinates are shifted 1000 twips right. Pictures placed at left x 1.72 - 1000
// therefore land at left x 1.72, where the preview shows them; text starts at 1000.
constexpr double kTextLeft = 1000;

PrintPlan planPrint(const PrintLayout& layout);

} // namespace km
