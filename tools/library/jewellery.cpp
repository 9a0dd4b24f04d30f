// Earrings (left one in the left half, right one from x = 40, both at the ear lobes) and
// necklaces (a chain round the neck's base, hanging into an open neckline).
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

const QColor kGold(212, 170, 70), kSilver(200, 204, 210), kPearl(240, 236, 226);

// Variants divisible by 3 get silver and the rest get gold.
QColor metalFor(int v) {
    return v % 3 == 0 ? kSilver : kGold;
}

// The gradient's centre is 0.35 r up and left, so the highlight sits there. This leaves the
// painter with no pen and this brush, so callers set a pen again before drawing lines.
void shinyBall(QPainter& p, QPointF c, double r, const QColor& col) {
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.35), r * 1.3);
    g.setColorAt(0, shade(col, 1.6));
    g.setColorAt(0.5, col);
    g.setColorAt(1, shade(col, 0.55));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

} // namespace

// Paints one earring into a 40 px half, then places it at x 0 and its mirror image at x 40. (v -
// 1) % 5 picks one of five styles.
QImage paintEarrings(const Look& look) {
    QImage half = newLayer(40, geo::kEarringSize.height());
    const int v = look.variant;
    const QColor metal = metalFor(v);
    const QPointF lobe(geo::kCentreX - geo::kEarLobeDX - geo::kEarringAnchor.x(),
                       geo::kEarLobeY - geo::kEarringAnchor.y()); // (11, 6)
    {
        Pen pen(half);
        switch ((v - 1) % 5) {
        case 0:
            shinyBall(pen.p, lobe, 3.2, metal);
            break; // stud
        case 1:    // hoop
            pen.p.setPen(QPen(metal, 2.0));
            pen.p.setBrush(Qt::NoBrush);
            // The ellipse is centred 10 px below the lobe with a 10 px vertical radius, so the
            // hoop's top touches the lobe.
            pen.p.drawEllipse(lobe + QPointF(0, 10), 8, 10);
            break;
        case 2: // pearl drop
            pen.p.setPen(QPen(metal, 1.2));
            pen.p.drawLine(lobe, lobe + QPointF(0, 12));
            // A radius of 5 at 17 px down puts the pearl's top at the wire's end.
            shinyBall(pen.p, lobe + QPointF(0, 17), 5, kPearl);
            break;
        case 3: { // long drop
            pen.p.setPen(QPen(metal, 1.2));
            pen.p.drawLine(lobe, lobe + QPointF(0, 22));
            QPainterPath d;
            d.moveTo(lobe + QPointF(0, 22));
            d.lineTo(lobe + QPointF(5, 34));
            d.lineTo(lobe + QPointF(0, 46));
            d.lineTo(lobe + QPointF(-5, 34));
            d.closeSubpath();
            // Green for odd variants, red for even; drawPath then outlines the shape with the
            // metal pen.
            pen.p.fillPath(d, v % 2 ? QColor(40, 120, 90) : QColor(150, 30, 50));
            pen.p.drawPath(d);
            break;
        }
        default: // small ring with a bead
            pen.p.setPen(QPen(metal, 1.6));
            pen.p.setBrush(Qt::NoBrush);
            pen.p.drawEllipse(lobe + QPointF(0, 6), 5, 6);
            shinyBall(pen.p, lobe + QPointF(0, 12), 2.6, metal);
            break;
        }
    }
    // The block above has already ended the painter on half before half is drawn here.
    QImage img = newLayer(geo::kEarringSize.width(), geo::kEarringSize.height());
    Pen pen(img);
    pen.p.drawImage(0, 0, half);
    pen.p.drawImage(40, 0, mirrored(half));
    return img;
}

QImage paintNecklace(const Look& look) {
    QImage img = newLayer(geo::kNecklaceSize.width(), geo::kNecklaceSize.height());
    const int v = look.variant;
    const QColor metal = metalFor(v);
    // from the sides of the neck (canvas y 356) down onto the chest
    const double cx = 100, top = 36, drop = 34 + (v % 4) * 8;
    QPainterPath chain;
    chain.moveTo(cx - 50, top);
    // drop is 34, 42, 50 or 58 by v % 4. The cubic's lowest point lies three quarters of it below
    // top, so v = 2 bottoms out at y 73.5.
    chain.cubicTo(cx - 46, top + drop, cx + 46, top + drop, cx + 50, top);
    Pen pen(img);
    // v % 4 picks pearls (1), a pendant (2), a ball (3) or a plain chain (0).
    if (v % 4 == 1) { // pearls
        // Places 31 pearls at equal fractions of the path's length, both ends included.
        for (int i = 0; i <= 30; ++i)
            shinyBall(pen.p, chain.pointAtPercent(i / 30.0), 3, kPearl);
    } else {
        // A wide dark stroke under a narrower metal one leaves a 0.5 px dark edge on each side.
        pen.p.setPen(QPen(shade(metal, 0.6), 2.4));
        pen.p.drawPath(chain);
        pen.p.setPen(QPen(metal, 1.4));
        pen.p.drawPath(chain);
        const QPointF bottom = chain.pointAtPercent(0.5);
        if (v % 4 == 2) { // pendant
            QPainterPath d;
            d.moveTo(bottom);
            d.lineTo(bottom + QPointF(6, 9));
            d.lineTo(bottom + QPointF(0, 20));
            d.lineTo(bottom + QPointF(-6, 9));
            d.closeSubpath();
            pen.p.fillPath(d, v % 3 ? QColor(40, 90, 160) : QColor(160, 30, 50));
            pen.p.setPen(QPen(metal, 1.2));
            pen.p.drawPath(d);
        } else if (v % 4 == 3) {
            // A radius of 5, centred 5 px down, makes the ball hang touching the chain.
            shinyBall(pen.p, bottom + QPointF(0, 5), 5, metal);
        }
    }
    return img;
}

} // namespace kmlib
