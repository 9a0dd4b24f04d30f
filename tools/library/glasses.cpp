// Glasses: frames around both eyes (lens centres over the eye centres), temples running to
// the image's edges; j clear lenses with a faint reflection, m dark sunglass lenses.
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {

QImage paintGlasses(const Look& look) {
    Rng rng(look.seed);
    QImage img = newLayer(geo::kGlassesSize.width(), geo::kGlassesSize.height());
    // Eye positions move from canvas to image coordinates by subtracting the anchor, so the lenses
    // sit exactly over the eyes drawn by the other layers.
    const double ly = geo::kEyeY - geo::kGlassesAnchor.y();           // 27
    const double lx[2] = {geo::kLeftEyeX - geo::kGlassesAnchor.x(),   // 52.5
                          geo::kRightEyeX - geo::kGlassesAnchor.x()}; // 127.5
    const bool sun = look.shape == 'm';
    // Variants 1 to 5 give kinds 0 to 4, and variants 6 to 10 repeat them; for example, variant 7
    // is kind 1 in the second round.
    const int kind = (look.variant - 1) % 5;
    const bool second = look.variant > 5; // the second round: smaller lenses, other frames
    // Round lenses (kind 2) are 21 by 19 and aviators (kind 4) are 25 by 20; all others are 25 by
    // 15. The second round removes 2.5 and 2, so variant 7 gets 22.5 by 13.
    const double rw = (kind == 2 ? 21 : 25) - (second ? 2.5 : 0);
    const double rh = (kind == 2 ? 19 : (kind == 4 ? 20 : 15)) - (second ? 2 : 0);
    const QColor frame =
        kind == 1 ? QColor(20, 18, 18) : (kind == 3 ? QColor(120, 70, 40) : QColor(70, 70, 74));
    const double fw = kind == 1 ? 3.2 : 1.6;
    std::vector<QPainterPath> lenses;
    for (double x : lx) {
        QPainterPath l;
        if (kind == 2)
            l.addEllipse(QPointF(x, ly), rw, rh);
        else if (kind == 4) { // aviator: wider below
            l.moveTo(x - rw, ly - rh * 0.7);
            l.cubicTo(x - rw * 0.3, ly - rh, x + rw * 0.6, ly - rh, x + rw, ly - rh * 0.7);
            l.cubicTo(x + rw + 2, ly + rh * 0.6, x + rw * 0.2, ly + rh * 1.1, x - rw * 0.3,
                      ly + rh * 0.9);
            l.cubicTo(x - rw - 2, ly + rh * 0.6, x - rw - 1, ly, x - rw, ly - rh * 0.7);
        } else
            l.addRoundedRect(QRectF(x - rw, ly - rh, rw * 2, rh * 2), 7, 7);
        // The aviator outline is not symmetric, so the left lens (x 52.5) is mirrored about its
        // own centre. Both lenses then face the centre line at x = 90 the same way.
        lenses.push_back(x > 90 ? l : (kind == 4 ? QTransform(-1, 0, 0, 1, 2 * x, 0).map(l) : l));
    }
    Pen pen(img);
    for (const QPainterPath& l : lenses) {
        if (sun) {
            QLinearGradient g(0, ly - rh, 0, ly + rh);
            g.setColorAt(0, QColor(20, 22, 26, 235));
            g.setColorAt(1, QColor(50, 55, 60, 205));
            pen.p.fillPath(l, g);
        } else {
            pen.p.fillPath(l, QColor(230, 240, 250, 30));
        }
        // a reflection streak
        pen.p.save();
        pen.p.setClipPath(l);
        pen.p.setPen(QPen(QColor(255, 255, 255, sun ? 70 : 60), 4));
        const QPointF c = l.boundingRect().center();
        pen.p.drawLine(c + QPointF(-14, 10), c + QPointF(4, -16));
        pen.p.restore();
        pen.p.setPen(QPen(frame, kind == 3 ? 1.0 : fw));
        pen.p.setBrush(Qt::NoBrush);
        if (kind == 3) { // half rim: heavy brow bar only
            pen.p.drawPath(l);
            pen.p.setPen(QPen(frame, 3.5));
            const QRectF b = l.boundingRect();
            pen.p.drawLine(QPointF(b.left(), b.top() + 1), QPointF(b.right(), b.top() + 1));
        } else {
            pen.p.drawPath(l);
        }
    }
    // bridge and temples
    pen.p.setPen(QPen(frame, 2.0));
    // The bridge joins the inner edges of the two lenses and arches up through the image centre at
    // x = 90.
    QPainterPath bridge;
    bridge.moveTo(lx[0] + rw - 1, ly - 4);
    bridge.quadTo(90, ly - 9, lx[1] - rw + 1, ly - 4);
    pen.p.drawPath(bridge);
    // The temples run out to the image edges at x = 0 and x = 180.
    pen.p.drawLine(QPointF(lx[0] - rw, ly - rh * 0.6), QPointF(0, ly - rh * 0.5 - 2));
    pen.p.drawLine(QPointF(lx[1] + rw, ly - rh * 0.6), QPointF(180, ly - rh * 0.5 - 2));
    // nose pads
    pen.p.setPen(QPen(QColor(200, 200, 200, 160), 1));
    // The nose pads sit 10 px on either side of the centre.
    pen.p.drawEllipse(QPointF(80, ly + 6), 2, 3.5);
    pen.p.drawEllipse(QPointF(100, ly + 6), 2, 3.5);
    (void)rng;
    return img;
}

} // namespace kmlib
