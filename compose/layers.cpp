/*
 * Turns a layer's feature slot into the source and destination rectangles its image is blended
 * with. Each layer has fixed canvas anchor numbers, which the slot's left and top offsets move and
 * its width and height adjustments widen. Halved quantities go through roundEven, while integer
 * sums go through w16 so they wrap like 16-bit values. Eyebrows and earrings cut the image into
 * two parts, and each eye takes one part, all from fixed source columns. layerImagePath gives the
 * slot path that pairs with each layer's blits.
 */
#include "compose/layers.h"

#include <cmath>

namespace km {

int roundEven(double x) {
    // nearbyint follows the current rounding mode; in the default mode 2.5 gives 2 and 3.5 gives
    // 4.
    return int(std::nearbyint(x));
} // default mode: ties to even

namespace {

// Sums, differences and doublings outside R() are 16-bit and wrap.
int w16(int v) {
    // Example: 32767 + 1 becomes -32768.
    return wrap16(v);
}

Rect whole(int w, int h) {
    return {0, 0, w, h};
}

} // namespace

std::vector<Blit> layerBlits(Layer layer, const Slots& s, int w, int h) {
    // Half the image width is kept as a double so that an odd width keeps its .5 until roundEven;
    // w = 181 gives 90.5, which rounds to 90.
    const double half = w / 2.0;
    switch (layer) {
    case Layer::Face: {
        const int W = s.lianxingWidth, H = s.lianxingheight;
        // Example: a 200 x 250 image with W = 5 and H = -3 lands at (R(67.5) = 68, R(61.5) = 62),
        // sized 205 x 247, so the size change is centred on the anchor (70, 60).
        return {{whole(w, h),
                 {roundEven(70 - W / 2.0), roundEven(60 - H / 2.0), w16(w + W), w16(h + H)}}};
    }
    case Layer::Hair: {
        const int W = s.faxingWidth, H = s.faxingheight, L = s.faxingleft, T = s.faxingtop;
        return {{whole(w, h), {w16(2 * L - W), w16(T + H - 3), w16(w + 2 * W - 1), w16(h + H)}}};
    }
    case Layer::Eyebrows: {
        const Rect left{0, 0, roundEven(half), h};
        const Rect right{90, 0, roundEven(half), h};
        // Two blits come from one image: the left part from column 0 and the right part from
        // column 90, each R(half) wide. Each side's destination width grows by twice its own
        // adjustment, and the right side starts one pixel narrower.
        return {{left,
                 {roundEven(100 - s.mmleftz / 2.0 - s.mmWidthz),
                  roundEven(160 - s.mmtopz - s.mmheightz / 2.0), roundEven(half + 2.0 * s.mmWidthz),
                  w16(h + s.mmheightz)}},
                {right,
                 {roundEven(190 + s.mmlefty / 2.0 - s.mmWidthy),
                  roundEven(160 - s.mmtopy - s.mmheighty / 2.0),
                  roundEven(half - 1 + 2.0 * s.mmWidthy), w16(h + s.mmheighty)}}};
    }
    case Layer::LeftEye:
        return {{{0, 0, roundEven(half), h},
                 {roundEven(115 - s.yjleftz - s.yjWidthz / 2.0),
                  roundEven(184 - s.yjtopz - s.yjheightz / 2.0), roundEven(half + s.yjWidthz),
                  w16(h + s.yjheightz)}}};
    case Layer::RightEye:
        // The right eye's source starts at column 75, and its left offset moves it right where the
        // left eye's offset moves it left.
        return {{{75, 0, roundEven(half), h},
                 {roundEven(190 + s.yjlefty - s.yjWidthy / 2.0),
                  roundEven(184 - s.yjtopy - s.yjheighty / 2.0), roundEven(half - 1 + s.yjWidthy),
                  w16(h + s.yjheighty)}}};
    case Layer::Nose:
        return {{whole(w, h),
                 {roundEven(150 - s.biziWidth / 2.0 + s.bizileft),
                  roundEven(193 - s.biziheight / 2.0 + s.bizitop), w16(w + s.biziWidth),
                  w16(h + s.biziheight)}}};
    case Layer::Mouth:
        return {{whole(w, h),
                 {roundEven(140 - s.zuixingWidth / 2.0 + s.zuixingleft),
                  roundEven(270 - s.zuixingheight / 2.0 + s.zuixingtop), w16(w + s.zuixingWidth),
                  w16(h + s.zuixingheight)}}};
    case Layer::Beard:
        // The beard's size adjustments count twice in the size and once off the anchor, so the
        // picture grows evenly about (90, 235) shifted by the offsets.
        return {{whole(w, h),
                 {w16(90 + s.huzileft - s.huziWidth), w16(235 + s.huzitop - s.huziheight),
                  w16(w + 2 * s.huziWidth), w16(h + 2 * s.huziheight)}}};
    case Layer::Glasses:
        return {{whole(w, h),
                 {roundEven(100 - s.yanjingWidth / 2.0 + s.yanjingleft),
                  roundEven(177 - s.yanjingheight / 2.0 + s.yanjingtop), w16(w + s.yanjingWidth),
                  w16(h + s.yanjingheight)}}};
    case Layer::Hat:
        return {{whole(w, h),
                 {w16(2 * s.maozileft - s.maoziWidth), w16(s.maozitop - s.maoziheight - 10),
                  w16(w + 2 * s.maoziWidth - 1), w16(h + s.maoziheight - 1)}}};
    case Layer::Earrings: {
        const int W = s.erhuanWidth, L = s.erhuanleft, T = s.erhuantop;
        // The left earring comes from column 0 and the right from column 40. The width adjustment
        // also grows both heights by 2W, and the top offset moves both up.
        return {{{0, 0, roundEven(half), h},
                 {roundEven(85 - L - W / 2.0), w16(248 - T), roundEven(half + W), w16(h + 2 * W)}},
                {{40, 0, roundEven(half), h},
                 {roundEven(255 + L - W / 2.0), w16(248 - T), roundEven(half - 1 + W),
                  w16(h + 2 * W)}}};
    }
    case Layer::Necklace: {
        const int W = s.xianglianWidth;
        return {
            {whole(w, h),
             {w16(90 - W), roundEven(320 - W / 2.0 + s.xiangliantop), w16(w + 2 * W), w16(h + W)}}};
    }
    case Layer::Clothing: {
        const int W = s.fuzhuangWidth;
        // The clothing keeps the image's own height, with no adjustment.
        return {{whole(w, h), {w16(-10 - W), w16(300 - s.fuzhuangtop), w16(w + 2 * W - 1), h}}};
    }
    case Layer::Decorations:
        // Decorations have no slot geometry, so this falls through to an empty list.
        break;
    }
    return {};
}

const std::string& layerImagePath(Layer layer, const Slots& s) {
    // A static empty string lets Decorations return a reference; every other reference points into
    // s and lives as long as s does.
    static const std::string none;
    switch (layer) {
    case Layer::Face:
        return s.lianxingname;
    case Layer::Hair:
        return s.faxingname;
    case Layer::Eyebrows:
        return s.meimaoxingname;
    case Layer::LeftEye:
        return s.yjzname;
    case Layer::RightEye:
        return s.yjyname;
    case Layer::Nose:
        return s.biziname;
    case Layer::Mouth:
        return s.zuixingname;
    case Layer::Beard:
        return s.huziname;
    case Layer::Glasses:
        return s.yanjingname;
    case Layer::Hat:
        return s.maoziname;
    case Layer::Earrings:
        return s.erhuanname;
    case Layer::Necklace:
        return s.xianglianname;
    case Layer::Clothing:
        return s.fuzhuangname;
    case Layer::Decorations:
        break;
    }
    return none;
}

} // namespace km
