// Eyebrows: the left brow drawn hair by hair in the left 90 pixels, mirrored into the right
// half (from x = 90). Shape letters set the spine, density letters the hair count and weight.
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

struct BrowShape {
    // spine points from the head (near the nose) to the tail, in half-image coordinates
    QPointF head{72, 19}, peak{38, 12}, tail{18, 17};
    double thickHead = 8, thickTail = 2.5;
};

BrowShape shapeFor(char c, bool woman, Rng& rng) {
    BrowShape b;
    switch (c) {
    case 's':
        b.head = {72, 21};
        b.peak = {36, 11};
        b.tail = {16, 9};
        break; // rising
    case 'y':
        b.head = {72, 17};
        b.peak = {42, 15};
        b.tail = {16, 17};
        b.thickTail = 4;
        break; // straight
    case 'b':
        b.head = {72, 14};
        b.peak = {46, 14};
        b.tail = {16, 26};
        break; // falling outward
    case 'w':
        b.head = {72, 20};
        b.peak = {42, 10};
        b.tail = {16, 20};
        break; // arched
    case 'x':
        b.thickHead = 4;
        b.thickTail = 1.5;
        b.peak = {40, 12};
        break; // thin
    case 'd':
        b.head = {72, 18};
        b.peak = {55, 14};
        b.tail = {40, 16};
        break; // short
    case 'o':  // special
        b.head = {80, 18};
        b.peak = {40, 13};
        b.tail = {14, 18};
        b.thickHead = 10;
        b.thickTail = 5;
        break;
    default:
        break;
    }
    if (woman) {
        b.thickHead *= 0.7;
        b.thickTail *= 0.6;
        b.peak.ry() -= 1.5;
    }
    b.peak += QPointF(rng.range(-2, 2), rng.range(-1, 1));
    b.tail += QPointF(rng.range(-2, 2), rng.range(-1, 1));
    // Onto the head model: the table's brows (head at x 72, body about y 16) move down to
    // about one eye-opening above the lid and end short of the narrowest temple; the types'
    // rises and falls are kept at 0.6 of their size, inside the spread of real brows.
    const double inner = 90 - geo::kBrowInnerDX, outer = 90 - geo::kBrowOuterDX;
    const double midY = geo::kBrowY - geo::kBrowAnchor.y();
    auto place = [&](QPointF p) {
        return QPointF(inner - (72 - p.x()) * (inner - outer) / 54, midY + (p.y() - 16) * 0.6);
    };
    b.head = place(b.head);
    b.peak = place(b.peak);
    b.tail = place(b.tail);
    return b;
}

QPointF spineAt(const BrowShape& b, double t) {
    // quadratic through head, peak, tail (t = 0.5 at the peak)
    const QPointF c = 2 * b.peak - 0.5 * (b.head + b.tail);
    const double u = 1 - t;
    return u * u * b.head + 2 * u * t * c + t * t * b.tail;
}

} // namespace

QImage paintBrows(const Look& look) {
    Rng rng(look.seed);
    const BrowShape b = shapeFor(look.shape, look.woman, rng);
    // density: n thick, m normal, e light
    const char d = look.second ? look.second : 'm';
    const double weight = d == 'n' ? 1.35 : (d == 'e' ? 0.55 : 1.0);
    const int hairs = int((look.woman ? 140 : 190) * weight * (look.shape == 'd' ? 0.6 : 1.0));
    QColor hairColour = look.woman ? QColor(52, 36, 28) : QColor(30, 22, 18);
    if (look.age == 2 || look.variant == 7)
        hairColour = QColor(70, 62, 58);

    QImage half = newLayer(90, geo::kBrowSize.height());
    // a soft body of colour under the hairs
    QPainterPath body;
    {
        std::vector<QPointF> top, bottom;
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            const QPointF p = spineAt(b, t);
            const double th = (b.thickHead + (b.thickTail - b.thickHead) * t) * std::sqrt(weight);
            top.push_back(p + QPointF(0, -th * 0.55));
            bottom.push_back(p + QPointF(0, th * 0.45));
        }
        std::vector<QPointF> ring = top;
        ring.insert(ring.end(), bottom.rbegin(), bottom.rend());
        body = smoothClosed(ring);
        softFill(half, body, withAlpha(hairColour, int(90 * weight)), 1.6);
    }
    Pen pen(half);
    for (int i = 0; i < hairs; ++i) {
        const double t = std::pow(rng.uni(), 0.9);
        const QPointF p = spineAt(b, t);
        const double th = (b.thickHead + (b.thickTail - b.thickHead) * t) * std::sqrt(weight);
        const double off = rng.range(-0.5, 0.5) * th;
        const QPointF root = p + QPointF(rng.range(-1, 1), off);
        // hairs near the head stand up; along the body they lie outward, upper ones angled
        // down onto the spine and lower ones up
        const QPointF ahead = spineAt(b, std::min(1.0, t + 0.08)) - p;
        const double len = rng.range(4, 7.5) * (look.woman ? 0.8 : 1.0);
        QPointF dir = ahead / std::max(0.001, std::hypot(ahead.x(), ahead.y()));
        if (t < 0.15)
            dir = QPointF(-0.35, -1.0);
        dir += QPointF(0, -off * 0.06);
        dir /= std::hypot(dir.x(), dir.y());
        const bool grey = look.age == 2 && rng.uni() < 0.35;
        QColor c = grey ? QColor(175, 170, 165) : shade(hairColour, rng.range(0.8, 1.3));
        c.setAlpha(int(std::min(255.0, rng.range(120, 220) * std::min(1.0, weight + 0.2))));
        pen.p.setPen(
            QPen(c, rng.range(0.7, 1.2) * (look.woman ? 0.85 : 1.0), Qt::SolidLine, Qt::RoundCap));
        QPainterPath h;
        h.moveTo(root);
        h.quadTo(root + dir * len * 0.5 + QPointF(0, rng.range(-0.6, 0.6)), root + dir * len);
        pen.p.drawPath(h);
    }
    if (look.age == 2 && !look.woman) { // a few long stray hairs
        for (int i = 0; i < 4; ++i) {
            const QPointF p = spineAt(b, rng.range(0.2, 0.8));
            pen.p.setPen(QPen(QColor(140, 135, 130, 200), 0.8));
            pen.p.drawLine(p, p + QPointF(rng.range(-9, -4), rng.range(-4, 1)));
        }
    }
    pen.p.end();
    QImage img = newLayer(geo::kBrowSize.width(), geo::kBrowSize.height());
    Pen out(img);
    out.p.drawImage(0, 0, half);
    out.p.drawImage(90, 0, mirrored(half));
    return img;
}

} // namespace kmlib
