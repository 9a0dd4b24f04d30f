#pragma once
// Drawing primitives of the slider control: colours as the control stores them, the 3-D bevel
// of its rail and pictures blended onto its surface.
#include <cstdint>
#include <memory>

#include "platform/raster.h"

namespace km {

// A colour as the control persists it: 0x00BBGGRR, or 0x800000nn for the platform's system
// colour nn (15 is the button face).
using OleColor = std::uint32_t;
constexpr OleColor oleRgb(int r, int g, int b) {
    return OleColor(r) | (OleColor(g) << 8) | (OleColor(b) << 16);
}
constexpr OleColor kSystemColorFlag = 0x80000000u;
constexpr OleColor kSystemButtonFace = kSystemColorFlag | 15u;
// True for an RGB value or a system colour index below 32.
bool isValidOleColor(OleColor c);

// The platform's 3-D colours; the defaults are the classic desktop ones.
struct SystemColors {
    Pixel buttonFace = makePixel(212, 208, 200); // system colour 15
    Pixel shadow = makePixel(128, 128, 128);     // 16, button shadow
    Pixel highlight = makePixel(255, 255, 255);  // 20, button highlight
    Pixel darkShadow = makePixel(64, 64, 64);    // 21
    Pixel light = makePixel(212, 208, 200);      // 22
    // System colours without an entry above resolve to the button face.
    Pixel resolve(OleColor c) const;
};

// Edges, right and bottom exclusive.
struct SliderRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const SliderRect&) const = default;
};

// Edge kinds of the bevel: bits of the outer (1 raised, 2 sunken) and inner (4 raised,
// 8 sunken) line.
constexpr int kBdrRaisedOuter = 1;
constexpr int kBdrSunkenOuter = 2;
constexpr int kBdrRaisedInner = 4;
constexpr int kBdrSunkenInner = 8;
constexpr int kEdgeRaised = kBdrRaisedOuter | kBdrRaisedInner;
constexpr int kEdgeSunken = kBdrSunkenOuter | kBdrSunkenInner;

// A bevel on all four sides of r: the outer line on r's border, the inner line one pixel in.
// Each line draws its top and left side first, then its bottom and right side over them.
void drawBevel(Raster& dst, SliderRect r, int edge, const SystemColors& colors);

// A premultiplied BGRA picture held by reference.
using SliderPicture = std::shared_ptr<const Raster>;

// Source-over of a premultiplied picture with its top-left corner at (x, y), clipped.
void drawPicture(Raster& dst, const Raster& src, int x, int y);

} // namespace km
