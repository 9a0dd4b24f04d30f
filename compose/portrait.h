#pragma once
// The portrait state owned by the main window: feature slots, filter letters, flags and the
// surfaces the portrait is composed on.
#include <array>
#include <cstdint>
#include <string>

#include "compose/category.h"
#include "platform/raster.h"

namespace km {

// Feature slots, named by their portrait-description keys. Paths are kept whole (never cut to
// a fixed field); adjustments are signed 16-bit and wrap.
struct Slots {
    std::string faxingname;
    std::int16_t faxingWidth = 0, faxingheight = 0, faxingleft = 0, faxingtop = 0;
    std::string lianxingname;
    std::int16_t lianxingWidth = 0, lianxingheight = 0;
    std::string meimaoxingname;
    std::int16_t mmWidthz = 0, mmheightz = 0, mmleftz = 0, mmtopz = 0;
    std::int16_t mmWidthy = 0, mmheighty = 0, mmlefty = 0, mmtopy = 0;
    std::string yjzname, yjyname;
    std::int16_t yjWidthz = 0, yjWidthy = 0, yjheightz = 0, yjheighty = 0;
    std::int16_t yjleftz = 0, yjtopz = 0, yjlefty = 0, yjtopy = 0;
    std::string biziname;
    std::int16_t biziWidth = 0, biziheight = 0, bizileft = 0, bizitop = 0;
    std::string huziname;
    std::int16_t huziWidth = 0, huziheight = 0, huzileft = 0, huzitop = 0;
    std::string zuixingname;
    std::int16_t zuixingWidth = 0, zuixingheight = 0, zuixingleft = 0, zuixingtop = 0;
    std::string yanjingname;
    std::int16_t yanjingWidth = 0, yanjingheight = 0, yanjingleft = 0, yanjingtop = 0;
    std::string maoziname;
    std::int16_t maoziWidth = 0, maoziheight = 0, maozileft = 0, maozitop = 0;
    std::string erhuanname;
    std::int16_t erhuanWidth = 0, erhuanleft = 0, erhuantop = 0;
    std::string xianglianname;
    std::int16_t xianglianWidth = 0, xiangliantop = 0;
    std::string fuzhuangname;
    std::int16_t fuzhuangWidth = 0, fuzhuangtop = 0;

    bool operator==(const Slots&) const = default;
};

// Filter letters: one character or empty (restricts nothing).
struct Filters {
    std::string faxingFilter1, faxingFilter2;
    std::string lianxingFilter1, lianxingFilter2;
    std::string meimaoFilter1, meimaoFilter2;
    std::string yjFilter1, yjFilter2;
    std::string biziFilter1;
    std::string zuixingFilter1, zuixingFilter2;
    std::string huziFilter1;
    std::string yanjingFilter1;
    std::string fuzhuangFilter1;

    bool operator==(const Filters&) const = default;
};

// Keep flags Check1(0)..Check1(6): hair, face shape, eyebrows, eyes, nose, beard, mouth.
constexpr int kKeepFlags = 7;

struct Portrait {
    Slots slots;
    Filters filters;
    bool woman = false;
    bool yjBoth = true;
    bool yjLeft = false;
    bool mmBoth = true;
    bool mmLeft = false;
    bool sketchMode = false;
    std::uint8_t tkCategory = 0;
    Category current = Category::None;
    std::array<bool, kKeepFlags> keep{};

    bool keeps(Category c) const;
};

// 16-bit wrapping arithmetic for adjustments.
constexpr std::int16_t wrap16(int v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

// The surfaces of the main window, 380 x 480 each.
struct Canvas {
    Raster offscreen;   // every layer is blended here
    Surface Pichuaban;  // the visible canvas
    Surface Pichuaban1; // its mirror
    Surface Picbeijing; // background
    Surface PicRGB;     // decoration colour
    Surface PicA;       // decoration opacity (red channel)

    Canvas();
    // Main-window load: background gradient, off-screen composite from it, white canvases,
    // empty decoration layer.
    static Canvas atLoad();
};

// Background: light steel blue (119, 163, 196) in the top row to white at row 194 and below.
Raster backgroundGradient();
constexpr Pixel kDecorationFill = makePixel(255, 192, 128);
void emptyDecorations(Canvas& c);

} // namespace km
