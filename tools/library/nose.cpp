// Noses: drawn with light and shade only (the face under it gives the skin): the bridge's
// sides, the lit ridge and tip, the wings with their creases, the nostrils and the shadow
// under the nose.
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

struct NoseShape {
    double bridge = 6;    // half-width of the bridge
    double tipY = 50;     // image y of the tip's centre
    double tipR = 7;      // tip radius
    double wing = 14;     // half-width across the wings
    double baseY = 58;    // nostril line
    double nostril = 1.0; // nostril visibility
    double hook = 0;      // tip hanging below the nostrils, bump on the bridge
    double lean = 0;      // crooked bridge
};

NoseShape shapeFor(char c, int variant) {
    NoseShape n;
    // clang-format off
    switch (c) {
    case 'b': n.bridge = 9; n.tipR = 9; n.wing = 18; n.tipY = 50; n.baseY = 56; n.nostril = 1.3; break; // flat
    case 'j': n.bridge = 4.5; n.tipR = 5; n.wing = 12; n.tipY = 52; break;                             // pointed
    case 'p': n.tipY = 45; n.baseY = 55; n.nostril = 2.0; n.tipR = 7.5; break;                         // upturned
    case 'y': n.hook = 1; n.bridge = 5; n.tipY = 57; n.baseY = 55; n.tipR = 5.5; n.nostril = 0.4; break; // hooked
    case 's': n.tipR = 10.5; n.wing = 16; n.tipY = 51; break;                                          // bulbous
    case 'k': n.wing = 20; n.bridge = 7.5; n.tipR = 8.5; break;                                        // wide
    case 'x': n.tipR = 4.8; n.wing = 11.5; n.tipY = 50; break;                                         // small tip
    case 'l': n.nostril = 2.4; n.wing = 15; n.baseY = 57; break;                                       // open nostrils
    case 'o': n.lean = variant % 2 ? 6 : -6; n.bridge = 6.5; n.tipR = 8; break;                        // crooked
    default: break;
    }
    // clang-format on
    return n;
}

} // namespace

QImage paintNose(const Look& look) {
    Rng rng(look.seed);
    NoseShape n = shapeFor(look.shape, look.variant);
    n.wing += rng.range(-1.5, 1.5);
    n.tipR += rng.range(-0.8, 0.8);
    n.tipY += rng.range(-2, 2);
    n.baseY = std::max(n.baseY + rng.range(-1.5, 1.5), n.tipY + 4);
    if (look.woman) {
        n.wing -= 2;
        n.tipR -= 1;
        n.bridge -= 1;
    }
    QImage img = newLayer(geo::kNoseSize.width(), geo::kNoseSize.height());
    const double cx = 40;
    const QColor shadow(95, 50, 35);
    const QColor light(255, 242, 230);
    const double tipX = cx + n.lean;

    // the bridge's sides, darker toward the eyes' inner corners
    for (int s : {-1, 1}) {
        QPainterPath side;
        side.moveTo(cx + s * (n.bridge + 3), 2);
        side.cubicTo(cx + s * (n.bridge + 1) + n.lean * 0.3, 18,
                     cx + s * (n.bridge + 1) + n.lean * 0.7, n.tipY - 18, tipX + s * (n.tipR + 3),
                     n.tipY - 6);
        softStroke(img, side, withAlpha(shadow, 95), 7, 3.5);
    }
    // the lit ridge, with a bump when hooked
    {
        QPainterPath ridge;
        ridge.moveTo(cx, 8);
        ridge.cubicTo(cx + n.lean * 0.2, 22, cx + n.lean * 0.8, n.tipY - 20, tipX, n.tipY - 5);
        softStroke(img, ridge, withAlpha(light, 80), 4.5, 2.5);
        if (n.hook > 0) {
            // the bump: a longer, wider light on the upper bridge with shade under it
            QPainterPath bump;
            bump.moveTo(cx, 18);
            bump.lineTo(cx + 0.5, 34);
            softStroke(img, bump, withAlpha(light, 120), 6, 2.5);
            softEllipse(img, {cx, 40}, 5, 3, withAlpha(shadow, 55), 2.5);
        }
        if (look.shape == 'b') // a low, broad bridge catches little light
            softStroke(img, ridge, withAlpha(shadow, 25), 6, 3);
    }
    // the wings: shaded round masses with a crease curling into each nostril
    for (int s : {-1, 1}) {
        const QPointF wingC(tipX + s * (n.wing - 5), n.baseY - 4);
        softEllipse(img, wingC + QPointF(s * 2.5, 1), n.wing * 0.5, 6.5, withAlpha(shadow, 95), 3);
        softEllipse(img, wingC + QPointF(-s * 1, -2), 3.5, 3, withAlpha(light, 50), 2);
        QPainterPath crease;
        crease.moveTo(tipX + s * (n.wing - 9), n.baseY - 11);
        crease.cubicTo(tipX + s * (n.wing + 1), n.baseY - 12, tipX + s * (n.wing + 1), n.baseY - 1,
                       tipX + s * (n.wing - 5), n.baseY + 1);
        softStroke(img, crease, withAlpha(QColor(80, 40, 30), 190), 1.7, 0.7);
    }
    // the tip: lit on top, shaded below and at the sides
    softEllipse(img, {tipX, n.tipY + 3}, n.tipR + 2, n.tipR, withAlpha(shadow, 75), 3);
    softEllipse(img, {tipX - 1, n.tipY - n.tipR * 0.3}, n.tipR * 0.75, n.tipR * 0.6,
                withAlpha(light, 120), 2.5);
    softEllipse(img, {tipX - 1.5, n.tipY - n.tipR * 0.45}, 1.6, 1.3,
                withAlpha(QColor(255, 255, 255), 150), 0.8);
    // nostrils
    {
        const double open = n.nostril;
        for (int s : {-1, 1}) {
            const QPointF at(tipX + s * (n.wing * 0.42 + 1), n.baseY - 1.5 + (n.hook > 0 ? -1 : 0));
            softEllipse(img, at, 3.2 + open, 1.3 + open * 0.9,
                        withAlpha(QColor(55, 25, 20), int(150 + 35 * open)), 0.6, {}, s * 20);
        }
        // the column between them, lit
        softEllipse(img, {tipX, n.baseY - 1}, 2.2, 2.2, withAlpha(light, 40), 1);
    }
    if (n.hook > 0) { // the tip hangs over the column and hides the nostrils
        softEllipse(img, {tipX, n.tipY + n.tipR * 0.6}, n.tipR * 0.9, 2.6, withAlpha(shadow, 140),
                    1.5);
        softEllipse(img, {tipX, n.tipY - 2}, n.tipR * 0.7, n.tipR * 0.9, withAlpha(light, 90), 2);
    }
    // shadow under the nose onto the upper lip
    softEllipse(img, {tipX, n.baseY + 6}, n.wing * 0.9, 3.5, withAlpha(shadow, 80), 3);
    fadeEdges(img, 10, 3, 4, 4);
    return img;
}

} // namespace kmlib
