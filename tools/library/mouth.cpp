// Mouths: upper lip in shade, lower lip lit, the dark line between them, the philtrum above
// and the shadow under the lower lip. Colour is semi-opaque so it sits on any skin.
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

struct MouthShape {
    double halfWidth = 27;
    double upper = 6;    // upper lip height at the bow
    double lower = 8;    // lower lip height
    double corner = 0;   // corners raised (+) or lowered (-)
    double protrude = 0; // extra volume and shine
    bool teeth = false;
    bool pressed = false;
};

MouthShape shapeFor(char c) {
    MouthShape m;
    switch (c) {
    case 'h':
        m.upper = 8.5;
        m.lower = 11;
        break; // thick
    case 'b':
        m.upper = 3.2;
        m.lower = 4.5;
        break; // thin
    case 'p':
        m.upper = 3.5;
        m.lower = 10;
        break; // thin above, thick below
    case 's':
        m.corner = 5.5;
        break; // corners up
    case 'x':
        m.corner = -6;
        break; // corners down
    case 'o':
        m.protrude = 1;
        m.upper = 7.5;
        m.lower = 10;
        break; // protruding
    case 'w':
        m.pressed = true;
        m.upper = 2.6;
        m.lower = 3.5;
        break; // pressed in
    case 'l':
        m.teeth = true;
        m.upper = 5.5;
        m.lower = 7.5;
        break; // teeth showing
    case 'q':
        m.halfWidth = 17;
        m.upper = 6;
        m.lower = 7.5;
        break; // small
    default:
        break;
    }
    return m;
}

} // namespace

QImage paintMouth(const Look& look) {
    Rng rng(look.seed);
    MouthShape m = shapeFor(look.shape);
    m.halfWidth += rng.range(-2, 2);
    m.upper += rng.range(-0.6, 0.6);
    m.lower += rng.range(-0.8, 0.8);
    if (look.age == 2) {
        m.upper *= 0.7;
        m.lower *= 0.75;
        m.corner -= 1.5;
    }
    if (look.woman) {
        m.halfWidth -= 2;
        m.upper += 0.8;
        m.lower += 0.8;
    }
    // Onto the head model: corner to corner about two nose widths (the table's average
    // half-width is 27); the types keep their order at 0.35 of their spread, so every mouth
    // stays between 1.6 and 2.4 noses.
    m.halfWidth = geo::kMouthHalfWidth + (std::max(m.halfWidth, 21.0) - 27) * 0.35;
    QImage img = newLayer(geo::kMouthSize.width(), geo::kMouthSize.height());
    const double cx = 50, cy = geo::kMouthY - geo::kMouthAnchor.y(); // 16
    const double hw = m.halfWidth;
    const QColor shadow(95, 45, 35);
    QColor lip = look.woman ? QColor(196, 74, 82) : QColor(184, 98, 88);
    if (look.woman && look.variant % 2 == 1)
        lip = QColor(206, 110, 112);
    if (look.age == 1)
        lip = mix(lip, QColor(160, 110, 100), 0.35);
    if (look.age == 2)
        lip = mix(lip, QColor(160, 120, 112), 0.55);

    const QPointF left(cx - hw, cy - m.corner), right(cx + hw, cy - m.corner);
    const double gap = m.teeth ? 4.5 : 0;
    // the line between the lips (a slight bow)
    QPainterPath slit;
    slit.moveTo(left);
    slit.cubicTo(cx - hw * 0.5, cy + 1 - m.corner * 0.3, cx - 4, cy + 1.5, cx, cy + 1);
    slit.cubicTo(QPointF(cx + 4, cy + 1.5), QPointF(cx + hw * 0.5, cy + 1 - m.corner * 0.3), right);
    // the lower lip's inner edge: open by the gap in the middle, closing at the corners
    QPainterPath slitLow;
    slitLow.moveTo(left);
    slitLow.cubicTo(cx - hw * 0.5, cy + 1 - m.corner * 0.3 + gap * 0.9, cx - 4, cy + 1.5 + gap, cx,
                    cy + 1 + gap);
    slitLow.cubicTo(QPointF(cx + 4, cy + 1.5 + gap),
                    QPointF(cx + hw * 0.5, cy + 1 - m.corner * 0.3 + gap * 0.9), right);
    // upper lip with Cupid's bow
    QPainterPath upper;
    upper.moveTo(left);
    upper.cubicTo(cx - hw * 0.6, cy - m.upper * 0.8 - m.corner * 0.5, cx - 9, cy - m.upper - 1.5,
                  cx - 4.5, cy - m.upper - 0.8);
    upper.quadTo(cx, cy - m.upper + 1.2, cx + 4.5, cy - m.upper - 0.8);
    upper.cubicTo(QPointF(cx + 9, cy - m.upper - 1.5),
                  QPointF(cx + hw * 0.6, cy - m.upper * 0.8 - m.corner * 0.5), right);
    upper.connectPath(slit.toReversed());
    upper.closeSubpath();
    QPainterPath lower;
    lower.moveTo(left);
    lower.connectPath(slitLow);
    lower.cubicTo(QPointF(cx + hw * 0.6, cy + gap + m.lower * 1.1),
                  QPointF(cx - hw * 0.6, cy + gap + m.lower * 1.1), left);
    lower.closeSubpath();

    // philtrum: two soft ridges with a groove between
    softEllipse(img, {cx, cy - m.upper - 6}, 4.5, 6, withAlpha(shadow, 30), 2);
    for (int s : {-1, 1}) {
        QPainterPath ridge;
        ridge.moveTo(cx + s * 3.5, 0);
        ridge.lineTo(cx + s * 5, cy - m.upper - 1);
        softStroke(img, ridge, withAlpha(QColor(255, 238, 225), 45), 2, 1.2);
    }
    // shadow under the lower lip and at the corners
    softEllipse(img, {cx, cy + gap + m.lower + 5}, hw * 0.55, 3.5 + m.protrude * 1.5,
                withAlpha(shadow, 85), 2.5);
    for (int s : {-1, 1})
        softEllipse(img, {cx + s * (hw + 1), cy - m.corner + 0.5}, 3, 2.5, withAlpha(shadow, 110),
                    1.5);
    if (m.teeth) {
        QPainterPath mouthOpen = slit;
        mouthOpen.connectPath(slitLow.toReversed());
        mouthOpen.closeSubpath();
        Pen pen(img);
        pen.p.fillPath(mouthOpen, QColor(60, 25, 25, 235));
        QPainterPath teeth;
        teeth.addRoundedRect(QRectF(cx - hw * 0.72, cy + 0.5, hw * 1.44, gap - 0.5), 1.5, 1.5);
        pen.p.setClipPath(mouthOpen);
        pen.p.fillPath(teeth, QColor(236, 230, 214));
        pen.p.setPen(QPen(QColor(150, 130, 120, 160), 0.7));
        for (int k = -3; k <= 3; ++k)
            pen.p.drawLine(QPointF(cx + k * hw * 0.2, cy + 0.5),
                           QPointF(cx + k * hw * 0.2, cy + gap));
    }
    // lips
    {
        Pen pen(img);
        pen.p.fillPath(upper, withAlpha(shade(lip, m.pressed ? 0.8 : 0.82), 225));
        pen.p.fillPath(lower, withAlpha(lip, 225));
    }
    // the lower lip's light, and lip texture
    softEllipse(img, {cx - 1, cy + gap + m.lower * 0.45}, hw * 0.4, m.lower * 0.28,
                withAlpha(QColor(255, 230, 225), look.woman ? 130 : 80 + int(60 * m.protrude)), 1.8,
                lower);
    softEllipse(img, {cx, cy - m.upper * 0.5}, hw * 0.4, m.upper * 0.3,
                withAlpha(QColor(255, 225, 220), 35), 1.5, upper);
    // the upper lip's edge catches light
    {
        QPainterPath edge;
        edge.moveTo(cx - hw * 0.8, cy - m.upper * 0.7 - m.corner * 0.6);
        edge.cubicTo(cx - 9, cy - m.upper - 2.2, cx - 5, cy - m.upper - 1.6, cx,
                     cy - m.upper + 0.2);
        edge.cubicTo(cx + 5, cy - m.upper - 1.6, cx + 9, cy - m.upper - 2.2, cx + hw * 0.8,
                     cy - m.upper * 0.7 - m.corner * 0.6);
        softStroke(img, edge, withAlpha(QColor(255, 236, 225), 70), 1.6, 0.8);
    }
    if (look.age > 0) { // fine vertical creases in the lips, and above the lip when old
        QImage lines = newLayer(img.width(), img.height());
        {
            Pen pen(lines);
            for (int i = 0; i < 5 * look.age; ++i) {
                const double x = cx + rng.range(-hw * 0.6, hw * 0.6);
                pen.p.setPen(QPen(withAlpha(shade(lip, 0.55), 55), 0.6));
                pen.p.drawLine(QPointF(x, cy + gap + 2),
                               QPointF(x + rng.range(-0.4, 0.4), cy + gap + m.lower * 0.6));
                if (look.age == 2) {
                    const double ux = cx + rng.range(-hw * 0.55, hw * 0.55);
                    pen.p.setPen(QPen(withAlpha(QColor(110, 60, 45), 35), 0.6));
                    pen.p.drawLine(QPointF(ux, cy - m.upper - 2.5),
                                   QPointF(ux + 0.3, cy - m.upper));
                }
            }
        }
        blur(lines, 0.5);
        QPainter p(&img);
        p.drawImage(0, 0, lines);
    }
    // the dark line between the lips, deepest at the corners
    softStroke(img, slit, withAlpha(QColor(60, 22, 20), 230), m.pressed ? 1.8 : 1.5, 0.5);
    if (std::abs(m.corner) >= 3) {
        // a turned mouth carries the turn on past its corners: a small curl up or a fold down
        for (int s : {-1, 1}) {
            const QPointF c(cx + s * hw, cy - m.corner);
            QPainterPath t;
            t.moveTo(c);
            t.quadTo(c + QPointF(s * 3, -m.corner * 0.2), c + QPointF(s * 4.5, -m.corner * 0.6));
            softStroke(img, t, withAlpha(QColor(90, 45, 35), 120), 1.2, 0.7);
        }
    }
    fadeEdges(img, 5, 3, 4, 4);
    return img;
}

} // namespace kmlib
