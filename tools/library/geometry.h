#pragma once
// Where the features of a face sit on the 380 x 480 canvas when every adjustment is 0, and the
// anchor (top-left corner) and size of each category's images. Every painter draws in canvas
// coordinates, translated by its anchor, so that any combination lines up.
#include <QPointF>
#include <QSize>

namespace kmlib::geo {

constexpr double kCentreX = 190;

// Anchors at zero adjustments (see the compositor's anchor table).
constexpr QPointF kFaceAnchor{70, 60};
constexpr QSize kFaceSize{240, 400};
constexpr QPointF kHairAnchor{0, -3};
constexpr QSize kHairSize{380, 440};
constexpr QPointF kBrowAnchor{100, 160}; // left half; the right half starts at x = 90
constexpr QSize kBrowSize{180, 36};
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

// Landmarks of the standard face (canvas pixels).
constexpr double kEyeY = 204;       // eye centres
constexpr double kLeftEyeX = 152.5; // viewer's left
constexpr double kRightEyeX = 227.5;
constexpr double kBrowY = 176;
constexpr double kNoseBaseY = 254;
constexpr double kMouthY = 286; // the line between the lips
constexpr double kChinY = 348;
constexpr double kHairlineY = 104;
constexpr double kSkullTopY = 64;
constexpr double kEarLobeY = 254;
constexpr double kEarLobeDX = 94; // from the centre line

} // namespace kmlib::geo
