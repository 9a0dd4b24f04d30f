// Noses: drawn with light and shade only (the face under it gives the skin): the bridge's
// sides, the lit ridge and tip, the wings with their creases, the nostrils and the shadow
// under the nose. Each type differs in length, width, bridge height and the tip's form, so a
// witness can tell them apart at a glance.
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

struct NoseShape {
    double bridge = 6;     // half-width of the bridge at its middle
    double bridgeDark = 1; // strength of the side shade (a high bridge throws more)
    double ridgeLight = 1; // strength of the lit ridge
    double tipY = 50;      // image y of the tip's centre
    double tipRx = 7.5;    // tip half-width
    double tipRy = 6.5;    // tip half-height
    double wing = 14;      // half-width across the wings
    double wingR = 6.5;    // size of each wing
    double baseY = 58;     // nostril line
    double nostril = 1.0;  // nostril size
    double upturn = 0;     // nostrils face forward, the underside of the tip shows
    double hook = 0;       // bump on the bridge, tip hanging below the nostrils
    double bulb = 0;       // round tip set off from the wings
    double point = 0;      // tip narrowing to a point
    double lean = 0;       // crooked bridge
};

NoseShape shapeFor(char c, int variant) {
    NoseShape n;
    switch (c) {
    case 'b': // flat: low, broad bridge with little shade, wide short base, broad flat tip
        n.bridge = 11;
        n.bridgeDark = 0.35;
        n.ridgeLight = 0.25;
        n.tipY = 51;
        n.tipRx = 11;
        n.tipRy = 5.5;
        n.wing = 20;
        n.wingR = 7.5;
        n.baseY = 56;
        n.nostril = 1.4;
        break;
    case 'j': // pointed: narrow, high, long, ending in a small sharp tip
        n.bridge = 3.8;
        n.bridgeDark = 1.6;
        n.ridgeLight = 1.5;
        n.tipY = 54;
        n.tipRx = 5;
        n.tipRy = 6;
        n.wing = 11;
        n.wingR = 5;
        n.baseY = 60;
        n.nostril = 0.6;
        n.point = 1;
        break;
    case 'p': // upturned: short, the tip tilted up, nostrils seen from the front
        n.bridge = 5;
        n.bridgeDark = 0.7;
        n.tipY = 39;
        n.tipRx = 8;
        n.tipRy = 6;
        n.wing = 14.5;
        n.baseY = 51;
        n.nostril = 2.2;
        n.upturn = 1;
        break;
    case 'y': // hooked: a bump high on the bridge, a long tip curving down over the nostrils
        n.bridge = 5;
        n.bridgeDark = 1.4;
        n.ridgeLight = 1.3;
        n.tipY = 59;
        n.tipRx = 6.5;
        n.tipRy = 7.5;
        n.wing = 13.5;
        n.wingR = 5.5;
        n.baseY = 55;
        n.nostril = 0.35;
        n.hook = 1;
        n.point = 0.6;
        break;
    case 's': // bulbous: a big round ball of a tip
        n.bridge = 6;
        n.tipY = 50;
        n.tipRx = 13;
        n.tipRy = 11.5;
        n.wing = 17;
        n.wingR = 6;
        n.baseY = 59;
        n.nostril = 0.9;
        n.bulb = 1;
        break;
    case 'k': // wide: broad bridge and flaring wings
        n.bridge = 8.5;
        n.bridgeDark = 0.9;
        n.tipY = 51;
        n.tipRx = 9.5;
        n.tipRy = 7;
        n.wing = 23;
        n.wingR = 9;
        n.baseY = 58;
        n.nostril = 1.4;
        break;
    case 'x': // small tip: a neat, narrow, short nose
        n.bridge = 4.5;
        n.bridgeDark = 0.8;
        n.tipY = 49;
        n.tipRx = 4.5;
        n.tipRy = 4;
        n.wing = 10.5;
        n.wingR = 4.5;
        n.baseY = 55;
        n.nostril = 0.7;
        break;
    case 'l': // open nostrils: big dark nostrils clearly visible, tip slightly raised
        n.tipY = 47;
        n.tipRx = 8;
        n.wing = 17;
        n.wingR = 7;
        n.baseY = 56;
        n.nostril = 3.0;
        n.upturn = 0.6;
        break;
    case 'o': // special: crooked, broken (bumped and crooked) or very large
        if (variant % 3 == 0) {
            n.lean = variant % 2 ? 7 : -7;
        } else if (variant % 3 == 1) {
            n.lean = variant % 2 ? -5 : 5;
            n.hook = 0.6;
            n.bridge = 7;
        } else {
            n.tipRx = 11;
            n.tipRy = 9;
            n.tipY = 55;
            n.baseY = 62;
            n.wing = 19;
            n.wingR = 8;
            n.bridge = 8;
            n.bridgeDark = 1.3;
            n.bulb = 0.5;
        }
        break;
    default: // average
        break;
    }
    return n;
}

// Bridge x at height y: straight from the top to the tip, shifted by the lean.
double ridgeX(const NoseShape& n, double cx, double y) {
    const double t = std::clamp(y / n.tipY, 0.0, 1.0);
    return cx + n.lean * t * t;
}

} // namespace

QImage paintNose(const Look& look) {
    Rng rng(look.seed);
    NoseShape n = shapeFor(look.shape, look.variant);
    n.wing += rng.range(-1.2, 1.2);
    n.tipRx += rng.range(-0.6, 0.6);
    n.tipY += rng.range(-1.5, 1.5);
    n.baseY = std::max(n.baseY + rng.range(-1, 1), n.tipY + 3);
    if (look.woman) {
        n.wing *= 0.88;
        n.tipRx *= 0.88;
        n.bridge *= 0.85;
    }
    // Onto the head model: the wings span about 0.8 of the gap between the eyes' inner corners
    // (the table's average is 14); the types keep their order at 0.3 of their spread, inside
    // real noses' range, and the tip and wings grow with them.
    const double wing = geo::kNoseHalfWidth + (n.wing - 14) * 0.3;
    n.wingR *= std::sqrt(wing / n.wing);
    n.tipRx *= std::sqrt(wing / n.wing) * 1.1;
    n.wing = wing;
    QImage img = newLayer(geo::kNoseSize.width(), geo::kNoseSize.height());
    const double cx = 40;
    const QColor shadow(95, 50, 35);
    const QColor deep(70, 35, 25);
    const QColor light(255, 242, 230);
    const double tipX = ridgeX(n, cx, n.tipY);

    // the bridge's sides: a shade on each side of the ridge, darker toward the eyes' inner
    // corners, spreading onto the wings
    for (int s : {-1, 1}) {
        std::vector<QPointF> pts;
        for (int i = 0; i <= 6; ++i) {
            const double y = 2 + (n.tipY - 8) * i / 6.0;
            double x = ridgeX(n, cx, y) + s * (n.bridge + 2 + (i == 0 ? 2 : 0));
            if (n.hook > 0 && i >= 2 && i <= 4) // the bump widens the bridge's silhouette
                x += s * n.hook * (i == 3 ? 2.2 : 1.0);
            pts.push_back({x, y});
        }
        pts.push_back({tipX + s * (n.tipRx + 3), n.tipY - 2});
        const QPainterPath side = smoothOpen(pts);
        softStroke(img, side, withAlpha(shadow, int(85 * n.bridgeDark)), 6 + n.bridge * 0.4, 3);
        // a firmer line on the shaded side, as an artist draws one side of the bridge
        if (s > 0 && n.bridgeDark >= 0.8)
            softStroke(img, side, withAlpha(deep, int(55 * n.bridgeDark)), 1.3, 0.9);
    }
    // the lit ridge
    {
        std::vector<QPointF> pts;
        for (int i = 0; i <= 5; ++i) {
            const double y = 8 + (n.tipY - n.tipRy - 8) * i / 5.0;
            pts.push_back({ridgeX(n, cx, y), y});
        }
        const QPainterPath ridge = smoothOpen(pts);
        softStroke(img, ridge, withAlpha(light, int(80 * n.ridgeLight)), 3 + n.bridge * 0.35, 2.2);
    }
    if (n.hook > 0) {
        // the bump: a bright knot high on the bridge with a shaded dip below it
        const double by = n.tipY * 0.55;
        softEllipse(img, {ridgeX(n, cx, by), by}, 3.5 * n.hook + 1, 7, withAlpha(light, 105), 2.2);
        softEllipse(img, {ridgeX(n, cx, by + 10), by + 10}, 4.5, 3, withAlpha(shadow, 60), 2);
        softEllipse(img, {ridgeX(n, cx, by) + 5, by - 1}, 2.5, 6, withAlpha(deep, 70), 1.5);
    }
    // the wings: shaded round masses with a crease curling into each nostril
    for (int s : {-1, 1}) {
        const QPointF wingC(tipX + s * (n.wing - n.wingR * 0.7), n.baseY - 4);
        softEllipse(img, wingC + QPointF(s * 2.5, 1), n.wingR, n.wingR * 0.95,
                    withAlpha(shadow, 90), 3);
        softEllipse(img, wingC + QPointF(-s * 1, -2.5), n.wingR * 0.5, n.wingR * 0.4,
                    withAlpha(light, 55), 2);
        QPainterPath crease;
        crease.moveTo(tipX + s * (n.wing - n.wingR * 1.3), n.baseY - n.wingR * 1.7);
        crease.cubicTo(tipX + s * (n.wing + 1.5), n.baseY - n.wingR * 1.8,
                       tipX + s * (n.wing + 1.5), n.baseY - 0.5, tipX + s * (n.wing - 4),
                       n.baseY + 1);
        softStroke(img, crease, withAlpha(deep, 190), 1.7, 0.7);
    }
    // the tip
    if (n.bulb > 0) {
        // a ball set off from the wings by a shaded ring
        QPainterPath ring;
        ring.addEllipse(QPointF(tipX, n.tipY), n.tipRx, n.tipRy);
        softStroke(img, ring, withAlpha(shadow, int(110 * n.bulb)), 2.5, 1.8);
        softEllipse(img, {tipX, n.tipY + n.tipRy * 0.55}, n.tipRx * 0.85, n.tipRy * 0.45,
                    withAlpha(shadow, 90), 2.5);
        softEllipse(img, {tipX - 1.5, n.tipY - n.tipRy * 0.25}, n.tipRx * 0.75, n.tipRy * 0.55,
                    withAlpha(light, 105), 3);
    } else {
        softEllipse(img, {tipX, n.tipY + n.tipRy * 0.45}, n.tipRx + 1.5, n.tipRy * 0.8,
                    withAlpha(shadow, 70), 2.6);
        softEllipse(img, {tipX - 0.8, n.tipY - n.tipRy * 0.3}, n.tipRx * (0.72 - 0.25 * n.point),
                    n.tipRy * 0.6, withAlpha(light, 125), 2.2);
    }
    // the glint on the tip: sharp on a pointed nose
    softEllipse(img, {tipX - 1.2, n.tipY - n.tipRy * 0.45}, 1.8 - 0.6 * n.point, 1.4,
                withAlpha(QColor(255, 255, 255), int(140 + 60 * n.point)), 0.7);
    if (n.point > 0 && n.hook == 0) {
        // the tip's underside closes to a point: a shaded V under the tip
        QPainterPath v;
        v.moveTo(tipX - n.tipRx - 1, n.tipY);
        v.quadTo(tipX - 2, n.tipY + n.tipRy, tipX, n.tipY + n.tipRy + 1.5 * n.hook);
        v.quadTo(tipX + 2, n.tipY + n.tipRy, tipX + n.tipRx + 1, n.tipY);
        softStroke(img, v, withAlpha(deep, int(100 * n.point)), 1.5, 1);
    }
    // nostrils
    for (int s : {-1, 1}) {
        const double open = n.nostril;
        const QPointF at(tipX + s * (n.wing * 0.45 + 0.5), n.baseY - 1.5 - n.upturn * 2);
        // an upturned nose shows the nostrils as upright ovals, a plain one as slits
        const double rx = 2.6 + open * (1.1 - 0.3 * n.upturn);
        const double ry = 1.1 + open * (0.6 + 0.5 * n.upturn);
        softEllipse(img, at, rx, ry, withAlpha(QColor(50, 22, 18), int(140 + 38 * open)), 0.6, {},
                    s * (18 + 22 * n.upturn));
        if (open > 1.5) // the rim round a visible nostril catches light
            softEllipse(img, at + QPointF(0, ry + 0.8), rx, 1.0, withAlpha(light, 70), 0.8, {},
                        s * 15);
    }
    // the column between the nostrils, lit; on an upturned nose the tip's underside shows
    softEllipse(img, {tipX, n.baseY - 1.5 - n.upturn * 2}, 2.2, 2.4 + n.upturn,
                withAlpha(light, 50), 1);
    if (n.upturn > 0)
        softEllipse(img, {tipX, n.tipY + n.tipRy + 1}, n.tipRx * 0.8, 2.2,
                    withAlpha(shadow, int(70 * n.upturn)), 1.5);
    if (n.hook > 0) {
        // the tip hangs over the column and hides the nostrils: its lower edge dips below them
        QPainterPath under;
        under.moveTo(tipX - n.wing + 3, n.baseY - 1);
        under.cubicTo(tipX - n.tipRx, n.baseY + 1, tipX - n.tipRx * 0.6, n.tipY + n.tipRy, tipX,
                      n.tipY + n.tipRy + 0.5);
        under.cubicTo(tipX + n.tipRx * 0.6, n.tipY + n.tipRy, tipX + n.tipRx, n.baseY + 1,
                      tipX + n.wing - 3, n.baseY - 1);
        softStroke(img, under, withAlpha(deep, int(150 * n.hook)), 1.6, 0.9);
        softEllipse(img, {tipX, n.tipY + n.tipRy + 3}, n.tipRx * 1.1, 3,
                    withAlpha(shadow, int(110 * n.hook)), 2);
        softEllipse(img, {tipX, n.tipY - 1}, n.tipRx * 0.65, n.tipRy * 0.8,
                    withAlpha(light, int(80 * n.hook)), 2);
    }
    // shadow under the nose onto the upper lip
    softEllipse(img, {tipX, n.baseY + 6.5}, n.wing * 0.85, 3.5, withAlpha(shadow, 80), 3);
    fadeEdges(img, 10, 3, 4, 4);
    return img;
}

} // namespace kmlib
