// Eyes: one eye drawn in a 75 x 40 half, mirrored into the other half, so the left half holds
// the viewer's left eye and the right half (from x = 75) the right eye.
#include <algorithm>
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

struct EyeShape {
    double halfWidth = 19; // corner to centre
    double upper = 9;      // opening above the centre line
    double lower = 5.5;    // below it
    double outerLift = 0;  // outer corner raised (negative drops it)
    double crease = 5;     // distance of the lid crease above the lid; 0 = single lid
    double irisR = 7.6;
    double socket = 1; // depth of the socket's shadow
    double droop = 0;  // upper lid hanging over the outer half
    double bags = 0;
    bool puffy = false;
    bool triangle = false; // upper lid peaks near the nose and slopes straight to the outer corner
    double tail = 0;       // the lid line runs on past the outer corner, rising
    double innerDrop = 0;  // inner corner set lower (tilts the eye up at the outer corner)
};

EyeShape shapeFor(char c, int variant) {
    EyeShape s;
    switch (c) {
    case 'p':
        s.crease = 0;
        s.upper = 7.5;
        s.puffy = true;
        s.outerLift = 1;
        break; // single lid
    case 'b':
        s.crease = 7;
        s.upper = 10;
        s.irisR = 8;
        break; // double lid
    case 's':
        s.triangle = true;
        s.upper = 10;
        s.outerLift = -3;
        s.lower = 3.8;
        s.crease = 4;
        break; // triangular
    case 'y':
        s.halfWidth = 17;
        s.upper = 11.5;
        s.lower = 8;
        s.crease = 6;
        break; // round
    case 'x':
        s.halfWidth = 23;
        s.upper = 6.5;
        s.lower = 4;
        s.crease = 3.5;
        break; // long, narrow
    case 'z':
        s.outerLift = -4.5;
        s.droop = 2;
        break; // drooping
    case 'd':  // phoenix eyes: long, narrow, the outer corner swept up into a point
        s.halfWidth = 23;
        s.upper = 5.8;
        s.lower = 3.2;
        s.outerLift = 7.5;
        s.innerDrop = 1.5;
        s.crease = 0;
        s.tail = 5;
        s.irisR = 7;
        break;
    case 'w':
        s.socket = 3.2;
        s.crease = 8;
        s.upper = 8.5;
        break; // deep-set
    case 'o':
        s.upper = 11;
        s.lower = 8;
        s.irisR = 7;
        s.crease = 3;
        s.socket = 0.5;
        break;
    case 'j':
        s.halfWidth = 15;
        s.upper = 6.5;
        s.lower = 4;
        s.irisR = 6.3;
        s.crease = 2.5;
        break;
    case 'f': // special
        if (variant % 3 == 0) {
            s.droop = 5;
            s.crease = 0;
            s.upper = 7;
        } // hooded
        else if (variant % 3 == 1) {
            s.bags = 1.5;
        } // heavy bags
        else {
            s.upper = 4.5;
            s.lower = 3;
            s.halfWidth = 20;
        } // squinting
        break;
    default:
        break;
    }
    return s;
}

struct Lids {
    QPainterPath opening, upperLine, lowerLine, creaseLine;
    QPointF outer, inner;
};

// The eye in local coordinates of the left half: centre (37.5, 20), outer corner on the left.
Lids lidsFor(const EyeShape& s, double cx, double cy) {
    Lids l;
    l.outer = {cx - s.halfWidth, cy - s.outerLift};
    l.inner = {cx + s.halfWidth, cy + 1.2 + s.innerDrop};
    const double hw = s.halfWidth;
    // upper lid: highest a little toward the nose; a drooping lid flattens the outer half
    QPainterPath up;
    up.moveTo(l.outer);
    if (s.triangle) {
        // a straight slope from the outer corner to a peak near the nose
        const QPointF apex(cx + hw * 0.25, cy - s.upper);
        up.quadTo((l.outer + apex) / 2 + QPointF(0, -1), apex);
        up.quadTo(QPointF(cx + hw * 0.75, cy - s.upper * 0.9), l.inner);
    } else {
        up.cubicTo(
            QPointF(cx - hw * 0.55, cy - s.upper * (1.05 - 0.12 * s.droop) - s.outerLift * 0.4),
            QPointF(cx + hw * 0.35, cy - s.upper * 1.25), l.inner);
    }
    QPainterPath low;
    low.moveTo(l.inner);
    low.cubicTo(QPointF(cx + hw * 0.4, cy + s.lower * 1.2),
                QPointF(cx - hw * 0.45, cy + s.lower * 1.25 - s.outerLift * 0.3), l.outer);
    l.upperLine = up;
    l.lowerLine = low;
    l.opening = up;
    l.opening.connectPath(low);
    l.opening.closeSubpath();
    if (s.crease > 0) {
        QPainterPath c;
        c.moveTo(l.outer + QPointF(2, -s.crease * 0.55 + s.droop * 0.6));
        c.cubicTo(QPointF(cx - hw * 0.5, cy - s.upper * 1.05 - s.crease - s.outerLift * 0.3),
                  QPointF(cx + hw * 0.35, cy - s.upper * 1.25 - s.crease),
                  l.inner + QPointF(-3, -s.crease * 0.5));
        l.creaseLine = c;
    }
    return l;
}

QImage paintOneEye(const Look& look, const EyeShape& s, Rng& rng, QPointF& irisAt) {
    QImage img = newLayer(75, 40);
    const double cx = 37.5 + rng.range(-0.5, 0.5), cy = 20;
    const Lids l = lidsFor(s, cx, cy);
    const QColor shadow(90, 50, 35);
    const QColor light(255, 238, 222);

    // socket and lid shading (transparent, so it suits any skin)
    softEllipse(img, {cx + 2, cy - 5}, s.halfWidth + 8, s.upper + 7,
                withAlpha(shadow, int(35 * s.socket)), 5);
    if (s.puffy || s.socket < 1)
        softEllipse(img, {cx, cy - s.upper - 3}, s.halfWidth - 2, 4, withAlpha(light, 70), 3);
    if (look.woman)
        softEllipse(img, {cx - 2, cy - s.upper - 2}, s.halfWidth, 5,
                    withAlpha(QColor(120, 70, 80), 55), 3.5);
    // lower lid's fold and, with age, the bag under the eye
    {
        QPainterPath fold = l.lowerLine.translated(0, 3.5);
        softStroke(img, fold, withAlpha(light, 55), 2, 1.2);
        const double bag = s.bags + (look.age == 2 ? 1.0 : 0.0);
        if (bag > 0) {
            QPainterPath b;
            b.moveTo(cx + s.halfWidth - 2, cy + s.lower + 3);
            b.cubicTo(cx + 6, cy + s.lower + 7 + 2 * bag, cx - 10, cy + s.lower + 7 + 2 * bag,
                      cx - s.halfWidth + 3, cy + s.lower + 2);
            softStroke(img, b, withAlpha(shadow, int(45 + 25 * bag)), 1.3, 0.9);
            softStroke(img, b.translated(0, -2.5), withAlpha(shadow, int(25 * bag)), 4, 2);
        }
    }
    // the white of the eye, shaded at the corners and under the upper lid
    {
        Pen pen(img);
        QRadialGradient g(QPointF(cx, cy + 1), s.halfWidth);
        g.setColorAt(0, QColor(246, 242, 236));
        g.setColorAt(0.7, QColor(230, 222, 214));
        g.setColorAt(1, QColor(196, 170, 160));
        pen.p.fillPath(l.opening, g);
    }
    // iris and pupil, partly hidden by the upper lid
    const double gaze = rng.range(-0.8, 0.8);
    irisAt = {cx + gaze, cy + (s.upper - s.lower) * 0.15 + 0.5};
    {
        QImage iris = newLayer(75, 40);
        Pen pen(iris);
        QRadialGradient g(irisAt, s.irisR);
        const QColor base = look.age == 2 ? QColor(72, 54, 44) : QColor(56, 34, 22);
        g.setColorAt(0, QColor(20, 12, 8));
        g.setColorAt(0.42, QColor(20, 12, 8));
        g.setColorAt(0.48, shade(base, 1.25));
        g.setColorAt(0.8, base);
        g.setColorAt(1, QColor(28, 18, 12));
        pen.p.setPen(Qt::NoPen);
        pen.p.setBrush(g);
        pen.p.drawEllipse(irisAt, s.irisR, s.irisR);
        if (look.age == 2) { // the grey ring of old eyes
            pen.p.setBrush(Qt::NoBrush);
            pen.p.setPen(QPen(QColor(170, 165, 160, 120), 1));
            pen.p.drawEllipse(irisAt, s.irisR - 0.5, s.irisR - 0.5);
        }
        pen.p.end();
        QImage mask = newLayer(75, 40);
        {
            Pen m(mask);
            m.p.fillPath(l.opening, Qt::white);
        }
        maskAlpha(iris, mask);
        QPainter p(&img);
        p.drawImage(0, 0, iris);
    }
    // the upper lid's shadow on the eyeball
    softStroke(img, l.upperLine.translated(0, 2), withAlpha(QColor(60, 30, 20), 110), 3.5, 1.5,
               l.opening);
    // inner corner
    softEllipse(img, l.inner + QPointF(-2.5, 0), 2.6, 1.8, withAlpha(QColor(210, 120, 115), 200),
                0.8);
    // lower lid rim and the lash line
    {
        Pen pen(img);
        pen.p.setBrush(Qt::NoBrush);
        pen.p.setPen(QPen(withAlpha(QColor(120, 70, 60), 150), 1.0));
        pen.p.drawPath(l.lowerLine);
        const double lash = look.woman ? 2.8 : 2.1;
        pen.p.setPen(QPen(QColor(28, 18, 14, 240), lash, Qt::SolidLine, Qt::RoundCap));
        pen.p.drawPath(l.upperLine);
        // lashes: short strokes from the lid, longer and curled toward the outer corner
        const int count = look.woman ? 16 : 9;
        for (int i = 1; i < count; ++i) {
            const double t = double(i) / count;
            const QPointF at = l.upperLine.pointAtPercent(t);
            const double len = (look.woman ? 5.0 : 2.4) * (1.3 - t * 0.7) + rng.range(-0.5, 0.5);
            const double dx = -(1.0 - t) * 3.5 + 0.6;
            QPainterPath h;
            h.moveTo(at);
            h.quadTo(at + QPointF(dx * 0.3, -len * 0.8), at + QPointF(dx, -len));
            pen.p.setPen(
                QPen(QColor(25, 16, 12, look.woman ? 210 : 150), 0.9, Qt::SolidLine, Qt::RoundCap));
            pen.p.drawPath(h);
        }
        if (s.tail > 0) { // the lid line sweeps on past the outer corner
            QPainterPath t;
            t.moveTo(l.outer + QPointF(4, -0.8));
            t.quadTo(l.outer + QPointF(-1, -0.5), l.outer + QPointF(-s.tail, -s.tail * 0.55));
            pen.p.setPen(QPen(QColor(28, 18, 14, 220), 1.5, Qt::SolidLine, Qt::RoundCap));
            pen.p.drawPath(t);
        }
        if (look.woman) { // a small wing at the outer corner
            QPainterPath wing;
            wing.moveTo(l.outer + QPointF(3, -1));
            wing.lineTo(l.outer + QPointF(-4, -3.5));
            pen.p.setPen(QPen(QColor(25, 16, 12, 220), 1.6, Qt::SolidLine, Qt::RoundCap));
            pen.p.drawPath(wing);
        }
        // faint lower lashes
        for (int i = 2; i < 9; ++i) {
            const QPointF at = l.lowerLine.pointAtPercent(i / 10.0);
            pen.p.setPen(QPen(QColor(40, 25, 20, 90), 0.7));
            pen.p.drawLine(at, at + QPointF(-0.5, 1.6));
        }
    }
    if (!l.creaseLine.isEmpty()) {
        softStroke(img, l.creaseLine, withAlpha(QColor(80, 40, 30), 150), 1.2, 0.6);
        softStroke(img, l.creaseLine.translated(0, 2), withAlpha(light, 45), 2, 1);
    }
    if (s.droop > 0) { // the skin fold over the outer half
        QPainterPath fold;
        fold.moveTo(l.outer + QPointF(-1, -1));
        fold.cubicTo(l.outer + QPointF(6, -s.upper - 2), QPointF(cx + 4, cy - s.upper - 4),
                     QPointF(cx + s.halfWidth * 0.6, cy - s.upper - 2));
        softStroke(img, fold, withAlpha(QColor(80, 40, 30), int(60 + 12 * s.droop)), 1.4, 0.8);
    }
    if (look.age == 2) { // crow's feet
        for (int k = 0; k < 3; ++k) {
            QPainterPath c;
            const QPointF o = l.outer + QPointF(-3, -2 + k * 2.5);
            c.moveTo(o);
            c.lineTo(o + QPointF(-7, -2 + k * 1.6));
            softStroke(img, c, withAlpha(shadow, 70), 0.9, 0.5);
        }
    }
    return img;
}

} // namespace

QImage paintEyes(const Look& look) {
    Rng rng(look.seed);
    EyeShape s = shapeFor(look.shape, look.variant);
    s.halfWidth += rng.range(-1, 1);
    s.upper += rng.range(-0.6, 0.6);
    if (look.woman) {
        s.halfWidth += 0.5;
        s.upper += 0.8;
    }
    if (look.age == 2) {
        s.droop += 1.5;
        s.upper -= 1;
    }
    // Onto the head model: the types keep their character but stay inside real faces' range,
    // eye width 0.51 to 0.71 of the inner-corner gap and the opening 0.16 to 0.34 of the width.
    const double k = geo::kEyeOpening / 14.5; // the type tables' average opening is 14.5
    s.halfWidth = geo::kEyeHalfWidth + (s.halfWidth - 19) * 0.3;
    const double opening =
        std::clamp((s.upper + s.lower) * k, 0.16 * 2 * s.halfWidth, 0.34 * 2 * s.halfWidth);
    const double f = opening / (s.upper + s.lower);
    s.upper *= f;
    s.lower *= f;
    s.irisR *= 0.84;
    s.crease *= 0.75;
    s.droop *= 0.7;
    s.outerLift *= 0.7;
    s.innerDrop *= 0.7;
    s.tail *= 0.8;
    QPointF irisAt;
    const QImage one = paintOneEye(look, s, rng, irisAt);
    QImage img = newLayer(geo::kEyeSize.width(), geo::kEyeSize.height());
    Pen pen(img);
    pen.p.drawImage(0, 0, one);
    pen.p.drawImage(75, 0, mirrored(one));
    // catch-lights from the same light on both eyes
    pen.p.setPen(Qt::NoPen);
    pen.p.setBrush(QColor(255, 255, 255, 235));
    const QPointF hl(-2.4, -2.6);
    pen.p.drawEllipse(irisAt + hl, 1.7, 1.5);
    pen.p.drawEllipse(QPointF(150 - irisAt.x(), irisAt.y()) + hl, 1.7, 1.5);
    pen.p.end();
    fadeEdges(img, 7, 4, 8, 8);
    return img;
}

} // namespace kmlib
