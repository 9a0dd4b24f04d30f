// Beards: hair strokes inside a region that follows the average jaw, with the lips left free.
// Canvas landmarks minus the anchor (90, 235) give image coordinates.
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

// All paths below are symmetric about this x, so the two halves of a moustache or beard match.
constexpr double kCx = 100;                                           // image centre
constexpr double kMouth = geo::kMouthY - geo::kBeardAnchor.y();       // 51
constexpr double kNoseBase = geo::kNoseBaseY - geo::kBeardAnchor.y(); // 21

// Closed outline from under the nose out to the right tip, back along the upper lip through the
// centre, out to the left tip and home. width sets how far each tip lies from the centre, droop
// lowers the tips and moves them 0.2 of itself further out, and thick only nudges the lower edge:
// moustache(24, 8, -2) puts the tips at x 100 ± 23.6, y 45.
QPainterPath moustache(double width, double thick, double droop) {
    QPainterPath m;
    m.moveTo(kCx, kNoseBase + 6);
    m.cubicTo(kCx + width * 0.5, kNoseBase + 4, kCx + width, kMouth - 10 + droop * 0.3,
              kCx + width + droop * 0.2, kMouth - 4 + droop);
    m.cubicTo(kCx + width * 0.6, kMouth - 8 + thick * 0.1, kCx + 8, kMouth - 6, kCx, kMouth - 5);
    m.cubicTo(kCx - 8, kMouth - 6, kCx - width * 0.6, kMouth - 8 + thick * 0.1,
              kCx - width - droop * 0.2, kMouth - 4 + droop);
    m.cubicTo(kCx - width, kMouth - 10 + droop * 0.3, kCx - width * 0.5, kNoseBase + 4, kCx,
              kNoseBase + 6);
    m.closeSubpath();
    return m;
}

// Tuft below the mouth: a top edge bowing up between corners at y 63 and a point at y 65 + length,
// so chinTuft(14, 34) spans x 86 to 114 and ends at y 99.
QPainterPath chinTuft(double width, double length) {
    QPainterPath c;
    c.moveTo(kCx - width, kMouth + 12);
    c.cubicTo(kCx - width, kMouth + 12 + length * 0.6, kCx - 6, kMouth + 12 + length, kCx,
              kMouth + 14 + length);
    c.cubicTo(kCx + 6, kMouth + 12 + length, kCx + width, kMouth + 12 + length * 0.6, kCx + width,
              kMouth + 12);
    c.cubicTo(kCx + 6, kMouth + 9, kCx - 6, kMouth + 9, kCx - width, kMouth + 12);
    c.closeSubpath();
    return c;
}

// Band between an inner edge, running from the cheek tops down to a flat line at y 65 under the
// mouth, and an outer edge round the jaw whose lowest control points lie at y 118 + reach, so a
// negative reach shortens the chin. Any part of the lips ellipse (centre y 53, radii 30 by 12)
// inside the band is removed.
QPainterPath fullBeard(double reach) {
    QPainterPath b;
    b.moveTo(kCx - 86, -2);
    b.lineTo(kCx - 78, 0);
    b.cubicTo(kCx - 74, 40, kCx - 60, 56, kCx - 30, kMouth + 14);
    b.lineTo(kCx + 30, kMouth + 14);
    b.cubicTo(kCx + 60, 56, kCx + 74, 40, kCx + 78, 0);
    b.lineTo(kCx + 86, -2);
    b.cubicTo(kCx + 88, 50, kCx + 74, 90, kCx + 40, 108 + reach * 0.5);
    b.cubicTo(kCx + 20, 118 + reach, kCx - 20, 118 + reach, kCx - 40, 108 + reach * 0.5);
    b.cubicTo(kCx - 74, 90, kCx - 88, 50, kCx - 86, -2);
    b.closeSubpath();
    QPainterPath lips;
    lips.addEllipse(QPointF(kCx, kMouth + 2), 30, 12);
    return b.subtracted(lips);
}

// Random roots are drawn in the region's bounding box and those outside the region are dropped, so
// count is a number of tries, not of strokes. Every try advances rng, so the order and counts of
// the calls fix every later stroke.
void strokes(QImage& img, const QPainterPath& region, int count, double len, const QColor& base,
             bool grey, Rng& rng, double alpha) {
    // The strokes get their own layer so the mask below trims only them, not the body fill already
    // in img.
    QImage layer = newLayer(img.width(), img.height());
    {
        Pen pen(layer);
        const QRectF box = region.boundingRect();
        for (int i = 0; i < count; ++i) {
            const QPointF p(rng.range(box.left(), box.right()), rng.range(box.top(), box.bottom()));
            if (!region.contains(p))
                continue;
            // hair grows down, fanning outward on the cheeks and the moustache
            QPointF d(p.x() - kCx, 60);
            // Example: a root at (130, 70) grows along (30, 60), about (0.45, 0.89) once
            // normalised; above y 49 the moustache fans out, so a root at (120, 40) grows along
            // about (0.82, 0.57).
            if (p.y() < kMouth - 2)
                d = QPointF((p.x() - kCx) * 1.6, 22);
            d /= std::hypot(d.x(), d.y());
            // rng.uni() runs only when grey is set, so grey beards take one more random number per
            // stroke than the others.
            QColor c =
                grey && rng.uni() < 0.55 ? QColor(215, 212, 208) : shade(base, rng.range(0.7, 1.6));
            c.setAlpha(int(rng.range(100, 210) * alpha));
            pen.p.setPen(QPen(c, rng.range(0.6, 1.2), Qt::SolidLine, Qt::RoundCap));
            const double l = len * rng.range(0.6, 1.3);
            pen.p.drawLine(p, p + d * l + QPointF(rng.range(-1, 1), 0));
        }
    }
    QImage mask = newLayer(img.width(), img.height());
    {
        Pen pen(mask);
        pen.p.fillPath(region, Qt::white);
    }
    // The mask is softened before it is applied, so strokes crossing the region's edge fade
    // instead of ending on a hard line.
    blur(mask, 1.5);
    maskAlpha(layer, mask);
    QPainter p(&img);
    p.drawImage(0, 0, layer);
}

} // namespace

QImage paintBeard(const Look& look) {
    Rng rng(look.seed);
    QImage img = newLayer(geo::kBeardSize.width(), geo::kBeardSize.height());
    const int v = look.variant;
    QColor base = v % 3 == 2 ? QColor(48, 36, 28) : QColor(28, 22, 18);
    const bool grey = look.shape == 'h';
    if (grey)
        base = QColor(120, 116, 112);
    auto body = [&](const QPainterPath& r, double a) {
        softFill(img, r, withAlpha(base, int(a)), 2.0);
    };
    switch (look.shape) {
    case 'y': { // straight moustache
        const QPainterPath m = moustache(24 + v, 8, -2);
        body(m, 150);
        strokes(img, m, 900, 4, base, false, rng, 1.0);
        break;
    }
    case 'b': { // drooping to the sides
        const QPainterPath m = moustache(28 + v, 8, 12 + v);
        body(m, 140);
        strokes(img, m, 900, 5, base, false, rng, 1.0);
        break;
    }
    case 'd': { // stubble over the whole beard area
        const QPainterPath f = fullBeard(-6);
        // The stubble body grows with the variant, from alpha 35 at v 0 to 87 at v 13.
        body(f, 35 + 4 * v);
        strokes(img, f, 3500, 1.6, base, false, rng, 0.5);
        break;
    }
    case 'l': { // full beard
        const QPainterPath f = fullBeard(v * 2);
        body(f, 170);
        strokes(img, f, 6000, 5, base, false, rng, 1.0);
        // Drawn after the beard, so the moustache hairs lie on top of it.
        const QPainterPath m = moustache(26, 8, 6);
        body(m, 120);
        strokes(img, m, 700, 4, base, false, rng, 1.0);
        break;
    }
    case 's': { // goatee
        const QPainterPath c = chinTuft(14 + v, 34 + 3 * v);
        body(c, 160);
        strokes(img, c, 1500, 5, base, false, rng, 1.0);
        if (v % 2 == 0) {
            const QPainterPath m = moustache(22, 6, 8);
            body(m, 130);
            strokes(img, m, 600, 4, base, false, rng, 1.0);
        }
        break;
    }
    case 'h': { // grizzled, full or moustache and chin
        const QPainterPath f = v % 2 ? fullBeard(v) : moustache(26, 8, 6).united(chinTuft(20, 34));
        body(f, 120);
        strokes(img, f, 5000, 4.5, base, true, rng, 1.0);
        break;
    }
    default: { // 'r': a small patch under the lower lip, or a small moustache
        // Any shape letter not handled above ends here too; the tuft is moved 4 up so it sits
        // under the lower lip.
        const QPainterPath r = v % 2 ? chinTuft(6, 10).translated(0, -4) : moustache(12, 5, -2);
        body(r, 170);
        strokes(img, r, 500, 3.5, base, false, rng, 1.0);
        break;
    }
    }
    fadeEdges(img, 14, 4, 6, 6); // the full beard thins out toward the cheekbones
    return img;
}

} // namespace kmlib
