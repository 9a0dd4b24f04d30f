#pragma once
// Where the features of a face sit on the 380 x 480 canvas when every adjustment is 0, and the
// anchor (top-left corner) and size of each category's images. Every painter draws in canvas
// coordinates, translated by its anchor, so that any combination lines up.
#include <QPointF>
#include <QSize>
#include <algorithm>
#include <cmath>

namespace kmlib::geo {

constexpr double kCentreX = 190;

// Anchors at zero adjustments (see the compositor's anchor table).
constexpr QPointF kFaceAnchor{70, 60};
constexpr QSize kFaceSize{240, 400};
constexpr QPointF kHairAnchor{0, -3};
constexpr QSize kHairSize{380, 440};
constexpr QPointF kBrowAnchor{100, 160}; // left half; the right half starts at x = 90
constexpr QSize kBrowSize{180, 44};
constexpr QPointF kEyeAnchor{115, 184}; // left half; the right half starts at x = 75
constexpr QSize kEyeSize{150, 40};
constexpr QPointF kNoseAnchor{150, 193};
constexpr QSize kNoseSize{80, 72};
constexpr QPointF kMouthAnchor{140, 270};
constexpr QSize kMouthSize{100, 40};
constexpr QPointF kBeardAnchor{90, 235};
constexpr QSize kBeardSize{200, 130};
constexpr QPointF kGlassesAnchor{100, 177};
constexpr QSize kGlassesSize{180, 60};
constexpr QPointF kHatAnchor{0, -10};
constexpr QSize kHatSize{380, 200};
constexpr QPointF kEarringAnchor{85, 248}; // left half; the right half starts at x = 40
constexpr QSize kEarringSize{80, 64};
constexpr QPointF kNecklaceAnchor{90, 320};
constexpr QSize kNecklaceSize{200, 100};
constexpr QPointF kClothingAnchor{-10, 300};
constexpr QSize kClothingSize{400, 180};

// The shared model of an adult head (canvas pixels), set by the compositor's fixed eye
// anchors: the eyes' centres are 75 px apart on y = 204, and every other feature is placed and
// sized from that spacing the way real faces are proportioned. Each category draws from these
// figures, and its types vary them only inside the range of real faces:
// - eye width about 0.6 of the gap between the inner corners (the classical canon says equal;
//   measured faces say 0.61), the opening about a quarter of the eye's width;
// - brows about one eye-opening above the upper lid;
// - nose width across the wings about 0.8 of the inner-corner gap;
// - mouth about 2 nose widths (corner to corner);
// - face width at the cheekbones about 2.2 times the eye spacing, its height from the root of
//   the nose to the chin about 0.88 of that width, the jaw at the mouth about 0.85 of it.
constexpr double kEyeY = 204;       // eye centres
constexpr double kLeftEyeX = 152.5; // viewer's left
constexpr double kRightEyeX = 227.5;
constexpr double kEyeHalfWidth = 16; // corner to centre, average eye
constexpr double kEyeOpening = 8.2;  // upper lid to lower lid, average eye
constexpr double kBrowY = 189;       // centre line of the brows
constexpr double kBrowInnerDX = 20;  // inner end of a brow from the centre line
constexpr double kBrowOuterDX = 64;  // outer end
constexpr double kNoseRootY = 200;
constexpr double kNoseBaseY = 256;
constexpr double kNoseHalfWidth = 23; // across the wings
constexpr double kMouthY = 286;       // the line between the lips
constexpr double kMouthHalfWidth = 35;
constexpr double kChinY = 350;
constexpr double kHairlineY = 104;
constexpr double kSkullTopY = 64;
constexpr double kEarLobeY = 254;
constexpr double kEarLobeDX = 94; // from the centre line

// The outline's bounds. Above the temples (y = kTempleY) every face is the same dome of the
// skull, only its width at the temples differs (kTempleMin..kTempleMax); every hair covers the
// widest dome and opens no wider than the narrowest forehead, so hair and face always meet.
// Cheekbone half-widths stay within kCheekMin..kCheekMax so the fixed eye spacing suits them.
constexpr double kTempleY = 196;
constexpr double kTempleMin = 76;
constexpr double kTempleMax = 84;
constexpr double kCheekMin = 83;
constexpr double kCheekMax = 92;

// Half-width of the skull's dome at height y for a head of the given temple half-width.
inline double skullHalfWidth(double temple, double y) {
    // a superellipse quarter: x = T (1 - t^e)^(1/e), t the height above the temples
    const double t = std::clamp((kTempleY - y) / (kTempleY - kSkullTopY), 0.0, 1.0);
    return temple * std::pow(1 - std::pow(t, 2.3), 1 / 2.3);
}

} // namespace kmlib::geo
