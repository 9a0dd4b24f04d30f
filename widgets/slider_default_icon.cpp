#include "widgets/slider_default_icon.h"

namespace km {

namespace {

// 16-colour artwork: '.' transparent, W white, S silver, D grey, K black. The top and bottom two
// rows are transparent and the middle four rows are narrowed by two pixels at each side.
constexpr const char* kKnob[16] = {
    "................", "................", "WWWWWWWWWWWWWWWK", "WSSSSSSSSSSSSSDK",
    "WSSSSSSSSSSSSSDK", "WSSSSSSSSSSSSSDK", "..WSSSSSSSSSDK..", "..WSDDDDDDDSDK..",
    "..WSWWWWWWWSDK..", "..WSSSSSSSSSDK..", "WSSSSSSSSSSSSSDK", "WSSSSSSSSSSSSSDK",
    "WDDDDDDDDDDDDDDK", "KKKKKKKKKKKKKKKK", "................", "................",
};

Pixel colourOf(char c) {
    switch (c) {
    case 'W':
        return makePixel(255, 255, 255);
    case 'S':
        return makePixel(192, 192, 192);
    case 'D':
        return makePixel(128, 128, 128);
    case 'K':
        return makePixel(0, 0, 0);
    default:
        return 0; // transparent
    }
}

} // namespace

SliderPicture defaultSliderIcon() {
    static const SliderPicture icon = [] {
        auto r = std::make_shared<Raster>(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                r->set(x, y, colourOf(kKnob[y][x]));
        return SliderPicture(std::move(r));
    }();
    return icon;
}

} // namespace km
