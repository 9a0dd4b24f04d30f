// Hats: a crown over the skull and, for most, a brim or peak at the forehead. Image
// coordinates are canvas coordinates plus 10 in y (anchor (0, -10)).
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

constexpr double kCx = 190;
constexpr double kDy = 10; // canvas y + kDy = image y

// Builds a closed dome from (kCx ± halfWidth, bottom) up to an apex at (kCx, top). The side
// controls sit 4 px outside halfWidth, so the sides bulge slightly, and the closing quad sags the
// bottom edge 4 px at the middle. It takes canvas y and adds kDy, so crown(94, 34, 112) spans x 96
// to 284 and image y 44 to 122.
QPainterPath crown(double halfWidth, double top, double bottom) {
    QPainterPath c;
    c.moveTo(kCx - halfWidth, bottom + kDy);
    c.cubicTo(kCx - halfWidth - 4, top + 20 + kDy, kCx - halfWidth * 0.6, top + kDy, kCx,
              top + kDy);
    c.cubicTo(kCx + halfWidth * 0.6, top + kDy, kCx + halfWidth + 4, top + 20 + kDy,
              kCx + halfWidth, bottom + kDy);
    c.quadTo(kCx, bottom + kDy + 8, kCx - halfWidth, bottom + kDy);
    c.closeSubpath();
    return c;
}

// The gradient spans kCx ± 100 whatever the shape's width, so narrow shapes such as ear flaps get
// only the shade at their own x. The lightest stop at 0.4 puts the highlight left of centre. The
// first Pen has its own block, so it is gone before softStroke and the second Pen paint into img.
void shadeCrown(QImage& img, const QPainterPath& c, const QColor& colour) {
    {
        Pen pen(img);
        QLinearGradient g(kCx - 100, 0, kCx + 100, 0);
        g.setColorAt(0, shade(colour, 0.75));
        g.setColorAt(0.4, shade(colour, 1.15));
        g.setColorAt(1, shade(colour, 0.7));
        pen.p.fillPath(c, g);
    }
    softStroke(img, c, withAlpha(QColor(0, 0, 0), 70), 10, 5, c);
    Pen pen(img);
    pen.p.setPen(QPen(withAlpha(shade(colour, 0.4), 230), 1.4));
    pen.p.drawPath(c);
}

} // namespace

QImage paintHat(const Look& look) {
    Rng rng(look.seed);
    QImage img = newLayer(geo::kHatSize.width(), geo::kHatSize.height());
    const QColor colours[] = {{30, 40, 70}, {40, 40, 42},    {120, 30, 30}, {90, 80, 60},
                              {60, 70, 50}, {200, 190, 170}, {20, 20, 22}};
    // the second round of shapes comes in other colours
    const QColor colour = colours[(look.variant + (look.variant - 1) / 7 * 3) % 7];
    // Shapes repeat every 7 variants: variants 1 and 7 give caps, and 6 falls to the default
    // winter hat. The colour index gains 3 each round, so variant 1 takes colour 1 and variant 8,
    // the same cap, takes colour 4.
    const int kind = (look.variant - 1) % 7;
    // This is the only seeded value, so a given seed always gives the same brim height.
    const double brimY = 112 + rng.range(-3, 3);
    switch (kind) {
    case 0:
    case 6: { // baseball cap with a peak
        const QPainterPath c = crown(94, 34, brimY);
        shadeCrown(img, c, colour);
        QPainterPath peak;
        peak.moveTo(kCx - 86, brimY + kDy);
        // The lower edge's controls at +30 make it sag 22.5 px at the centre, and the upper edge's
        // at +8 only 6 px, leaving a crescent.
        peak.cubicTo(kCx - 60, brimY + 30 + kDy, kCx + 60, brimY + 30 + kDy, kCx + 86, brimY + kDy);
        peak.cubicTo(kCx + 50, brimY + 8 + kDy, kCx - 50, brimY + 8 + kDy, kCx - 86, brimY + kDy);
        shadeCrown(img, peak, shade(colour, 0.9));
        // Drawn after the peak and 14 px lower, so this shadow falls mostly below it.
        softFill(img, peak.translated(0, 14), withAlpha(QColor(0, 0, 0), 60), 5);
        Pen pen(img);
        pen.p.setPen(QPen(withAlpha(shade(colour, 0.5), 160), 1));
        pen.p.drawLine(QPointF(kCx, 36 + kDy), QPointF(kCx, brimY + kDy));
        pen.p.setBrush(shade(colour, 0.8));
        pen.p.drawEllipse(QPointF(kCx, 36 + kDy), 4, 3);
        break;
    }
    case 1: { // knitted beanie
        const QPainterPath c = crown(98, 24, brimY - 6);
        shadeCrown(img, c, colour);
        QPainterPath cuff;
        cuff.addRoundedRect(QRectF(kCx - 100, brimY - 30 + kDy, 200, 30), 8, 8);
        shadeCrown(img, cuff, shade(colour, 1.1));
        Pen pen(img);
        // The ribs, one every 6 px, are clipped to the crown and cuff together so they stop at the
        // hat's outline.
        pen.p.setClipPath(c.united(cuff));
        pen.p.setPen(QPen(withAlpha(shade(colour, 0.6), 120), 1.2));
        for (double x = kCx - 100; x < kCx + 100; x += 6)
            pen.p.drawLine(QPointF(x, 20 + kDy), QPointF(x, brimY + kDy));
        break;
    }
    case 2: { // fedora with a wide brim and a band
        const QPainterPath c = crown(78, 20, brimY - 8);
        QPainterPath brim;
        // The brim is painted before the crown so the crown covers its middle.
        brim.addEllipse(QPointF(kCx, brimY - 4 + kDy), 150, 16);
        shadeCrown(img, brim, shade(colour, 0.9));
        shadeCrown(img, c, colour);
        QPainterPath band;
        band.addRect(QRectF(kCx - 80, brimY - 26 + kDy, 160, 12));
        Pen pen(img);
        // Intersecting with the crown trims the 160 px band to the crown's curved sides.
        pen.p.fillPath(band.intersected(c), QColor(25, 20, 18));
        break;
    }
    case 3: { // flat cap
        QPainterPath c;
        c.moveTo(kCx - 100, brimY + kDy);
        // The two controls differ, so the cap's high point sits right of centre; closeSubpath runs
        // a straight bottom edge back to the start.
        c.cubicTo(kCx - 106, 40 + kDy, kCx + 80, 24 + kDy, kCx + 100, brimY + kDy);
        c.closeSubpath();
        shadeCrown(img, c, colour);
        QPainterPath peak;
        peak.addEllipse(QPointF(kCx, brimY + 2 + kDy), 92, 10);
        shadeCrown(img, peak, shade(colour, 0.85));
        break;
    }
    case 4: { // bucket hat
        const QPainterPath c = crown(86, 28, brimY - 4);
        QPainterPath brim;
        brim.moveTo(kCx - 124, brimY + 16 + kDy);
        brim.lineTo(kCx - 90, brimY - 10 + kDy);
        brim.lineTo(kCx + 90, brimY - 10 + kDy);
        brim.lineTo(kCx + 124, brimY + 16 + kDy);
        // The quad's midpoint sags to brimY + 23, and it ends on the start point, so the brim is
        // closed.
        brim.quadTo(kCx, brimY + 30 + kDy, kCx - 124, brimY + 16 + kDy);
        shadeCrown(img, brim, shade(colour, 0.9));
        shadeCrown(img, c, colour);
        break;
    }
    default: { // winter hat with fur ear flaps
        const QPainterPath c = crown(96, 26, brimY);
        shadeCrown(img, c, colour);
        for (int s : {-1, 1}) {
            QPainterPath flap;
            // The flaps span kCx - 108 to kCx - 78 and kCx + 78 to kCx + 108, mirror images, and
            // hang 90 px below the brim.
            flap.addRoundedRect(QRectF(s < 0 ? kCx - 108 : kCx + 78, brimY - 20 + kDy, 30, 110), 12,
                                12);
            shadeCrown(img, flap, QColor(150, 120, 90));
        }
        QPainterPath front;
        front.addRoundedRect(QRectF(kCx - 96, brimY - 30 + kDy, 192, 30), 10, 10);
        shadeCrown(img, front, QColor(150, 120, 90));
        break;
    }
    }
    return img;
}

} // namespace kmlib
