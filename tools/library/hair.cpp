// Hair: a mass (outer outline minus the face's opening) filled with a dark base, lit on the
// crown, and covered with strands that follow the style's flow. Length letters set how far
// the mass falls: above the ears, to the jaw, or onto the shoulders.
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

constexpr double kCx = geo::kCentreX;

struct Style {
    char type;
    int length; // 0 short, 1 medium, 2 long
    bool woman;
    double volume;   // height above the skull
    double width;    // half-width of the mass at the temples
    double hairline; // y of the hairline at the centre
    double partX;    // x of the parting or crown
    QColor colour;
    bool grey;
    double recess = 0; // how far a man's hairline recedes at the temples
    double lift = 0;   // extra height on the side away from the parting
    double peak = 1;   // < 1 squares the dome's shoulders, > 1 narrows its top
    double swell = 0;  // extra fullness of medium and long hair below the temples
    double drop = 0;   // longer or shorter than the length's usual end
};

double bottomFor(const Style& s) {
    if (s.length == 0)
        return s.woman ? 250 : 196;
    if (s.length == 1)
        return (s.woman ? 330 : 244) + s.drop * 0.5;
    return (s.woman ? 452 : 342) + s.drop;
}

QPainterPath silhouette(const Style& s, Rng& rng) {
    const double w = s.width, bottom = bottomFor(s);
    const bool ragged = s.type == 'l' || s.type == 'j';
    const double rough = ragged ? 5 : 1.5;
    // the side away from the parting stands higher
    const int liftSide = s.partX < kCx ? 1 : -1;
    // The ends of medium and long hair hang lowest beside the face and neck and rise steadily
    // outward to the outer corner, so no background shows between them and the face (short
    // hair only a little).
    const double riseEnds = s.length == 0 ? 12 : 8 + rng.range(0, 6) * (ragged ? 2 : 1);
    // one side: a dome over the skull down to the temples, then down to the length
    auto side = [&](int sd) {
        std::vector<QPointF> pts;
        const double top = geo::kSkullTopY - s.volume - (sd == liftSide ? s.lift : 0);
        for (int i = 1; i <= 7; ++i) {
            const double a = 3.14159265 / 2 * (1 - i / 7.0); // from the top down to the side
            // a quiff or a crew cut keeps the top narrow; full hair swells at the sides
            const double r = 1 + rng.range(-1, 1) * rough / 100 * (i % 2 ? 1.6 : 0.6);
            const double up = std::pow(std::sin(a), s.type == 'h' && !s.woman ? 0.6 : 1.0);
            pts.push_back(
                {kCx + sd * w * std::pow(std::cos(a), s.peak) * r, 150 - (150 - top) * up * r});
        }
        if (s.length == 0) {
            pts.push_back({kCx + sd * (w - 5), bottom - 20});
        } else if (s.length == 1) {
            pts.push_back({kCx + sd * (w + 10 + s.swell), 205}); // over the ears
            pts.push_back({kCx + sd * (w + 2 + s.swell), bottom - riseEnds - 10});
        } else {
            pts.push_back({kCx + sd * (w + 12 + s.swell * 0.5), 230});
            pts.push_back({kCx + sd * (w + 14 + s.swell), (230 + bottom) / 2});
            pts.push_back({kCx + sd * (w + (s.woman ? 26 : 12) + s.swell), bottom - riseEnds - 12});
        }
        return pts;
    };
    const std::vector<QPointF> right = side(1), left = side(-1);
    std::vector<QPointF> pts{{kCx + (s.partX - kCx) * 0.2, right.front().y() - 3}};
    pts.insert(pts.end(), right.begin(), right.end());
    // ragged lower edge
    const double bl = kCx + w * (s.length == 2 ? 1.1 : 0.85);
    for (int i = 0; i <= 6; ++i) {
        const double x = bl - (2 * bl - 2 * kCx) * i / 6.0;
        const double t = std::abs(x - kCx) / (bl - kCx);
        pts.push_back({x, bottom - riseEnds * t * t});
    }
    for (auto it = left.rbegin(); it != left.rend(); ++it)
        pts.push_back({it->x() + rng.range(-2, 2), it->y()});
    return smoothClosed(pts);
}

// Where the face shows through: below the hairline, down to the neck. At the temples it is no
// wider than the narrowest face, and below the jaw no wider than the narrowest neck, so no
// background shows between hair, face and neck.
QPainterPath opening(const Style& s, Rng& rng) {
    const double h = s.hairline;
    const double temple = s.woman ? 62 : 70;
    const double recess = s.woman ? 0 : s.recess;
    std::vector<QPointF> right;
    // the hairline: a man's may recede at the temples (an M), with a slight peak at the centre
    right.push_back({kCx + 20, h + 1 - recess * 0.2 + rng.range(-1.5, 1.5)});
    // (never so high that it passes the top of the narrowest forehead)
    right.push_back({kCx + 40, std::max(h + 3 - recess + rng.range(-2, 2), 93.0)});
    right.push_back({kCx + (s.woman ? 52 : 57), std::max(h + 12 - recess * 0.6, 105.0)});
    right.push_back({kCx + temple, 150});
    if (s.length == 0 && s.woman) { // a woman's short cut covers the tops of the ears
        // (well inside the face below the temples, so the cut's lower corner lies on the cheek)
        for (double y : {170.0, 196.0, 222.0, 248.0, 266.0})
            right.push_back({kCx + narrowestHead(y, s.woman) - (y < 200 ? 3 : 9), y});
        right.push_back({kCx + 130, 290});
        right.push_back({kCx + 60, 330});
        right.push_back({kCx + 46, 500});
    } else if (s.length == 0) { // short hair hugs the temples, then clears the ears
        for (double y : {170.0, 188.0, 200.0})
            right.push_back({kCx + narrowestHead(y, s.woman) - 3, y});
        right.push_back({kCx + 130, 215});
        right.push_back({kCx + 130, 280});
        right.push_back({kCx + 60, 330});
        right.push_back({kCx + 46, 500});
    } else {
        // medium and long hair fall beside the face and fill in behind the jaw and neck, just
        // inside the narrowest face of the sex, so every outline shows whole
        for (double y = 170; y <= 480; y += 10)
            right.push_back({kCx + std::max(20.0, narrowestHead(y, s.woman) - 4), y});
        right.push_back({right.back().x(), 500});
    }
    std::vector<QPointF> pts{{kCx, h}};
    pts.insert(pts.end(), right.begin(), right.end());
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        pts.push_back({2 * kCx - it->x(), it->y()});
    QPainterPath open = smoothClosed(pts);
    if (s.length == 0 && !s.woman) {
        // tapering sideburns in front of the ears, down to the ear's middle
        const double end = 214;
        for (int sd : {-1, 1}) {
            const QPainterPath burn = smoothClosed({{kCx + sd * 76, 138},
                                                    {kCx + sd * 94, 138},
                                                    {kCx + sd * 93, end - 14},
                                                    {kCx + sd * 88, end},
                                                    {kCx + sd * 82, end - 16},
                                                    {kCx + sd * 78, 165}});
            open = open.subtracted(burn);
        }
    }
    return open;
}

// Fringe shapes cut into the face's opening for styles that cover the forehead.
QPainterPath fringe(const Style& s, Rng& rng) {
    QPainterPath f;
    if (s.type == 'y') { // swept to one side
        f.moveTo(kCx - 95, 90);
        f.cubicTo(kCx - 60, 150, kCx + 20, 120, kCx + 85, 150);
        f.lineTo(kCx + 95, 80);
        f.closeSubpath();
    } else if (s.type == 'z' || s.type == 'l' || (s.woman && (s.type == 'c' || s.type == 'h'))) {
        const double depth = s.type == 'l' ? 22 : (s.woman ? 34 : 14);
        std::vector<QPointF> pts{{kCx - 85, 95}};
        for (int i = 0; i <= 8; ++i)
            pts.push_back({kCx - 70 + i * 17.5, s.hairline + depth + rng.range(-6, 6)});
        pts.push_back({kCx + 85, 95});
        pts.push_back({kCx, 70});
        f = smoothClosed(pts);
    }
    return f;
}

QPointF flowAt(const Style& s, QPointF p) {
    const QPointF crown(s.partX, geo::kSkullTopY + 20);
    // hair falls from the crown rather than radiating from a point
    QPointF d = p - crown + QPointF(0, 30);
    // over the forehead a fringe falls forward
    if (std::abs(p.x() - kCx) < 75 && p.y() > s.hairline - 18 && s.type != 'b')
        d = QPointF((p.x() - crown.x()) * 0.4, 40);
    if (s.type == 'b') // combed back: strands run up from the hairline, and hang at the sides
        d = p.y() > 180 ? QPointF((p.x() - kCx) * 0.1, 60 - (p.y() - 170) * 0.8)
                        : QPointF((p.x() - kCx) * 0.6, -60);
    else if (s.type == 'y')
        d = QPointF(60, 25 + (p.y() - 100) * 0.6);
    else if (s.type == 'h' && !s.woman)
        d = QPointF((p.x() - kCx) * 0.3, -40 + (p.y() - 80) * 0.2);
    if (p.y() > 170)
        d += QPointF(0, (p.y() - 170) * 0.8); // falling hair hangs
    const double len = std::hypot(d.x(), d.y());
    return len < 1e-6 ? QPointF(0, 1) : d / len;
}

} // namespace

QImage paintHair(const Look& look) {
    Rng rng(look.seed);
    Style s{};
    s.type = look.shape;
    s.length = look.second == 'e' ? 0 : (look.second == 'm' ? 1 : 2);
    s.woman = look.woman;
    s.volume = 14 + rng.range(-3, 5);
    s.width = 96 + rng.range(-3, 4);
    s.hairline = 104 + rng.range(-4, 4);
    const int partPick = rng.below(3); // left, centre or right
    s.partX = kCx + (partPick == 0 ? -30 : (partPick == 1 ? 0 : 30));
    const QColor tones[] = {{22, 18, 16}, {34, 26, 20}, {48, 34, 24}, {62, 44, 30}};
    s.colour = tones[rng.below(look.woman ? 4 : 3)];
    s.grey = s.type == 'o';
    // every head of hair a little different: height on one side, fullness, a receding line
    s.lift = rng.range(0, 4);
    s.swell = rng.range(0, look.woman ? 8 : 3);
    s.recess = look.woman ? 0 : rng.range(0, 6);
    s.peak = rng.range(0.85, 1.15);
    s.drop = rng.range(-22, look.woman ? 6 : 14);
    switch (s.type) {
    case 'c': // crew cut: a man's is always short, the length letter only adds a little
        s.volume = 5 + (look.woman ? 0 : 3 * s.length);
        s.width = 90 + (look.woman ? 0 : 2 * s.length);
        s.hairline = 100;
        s.lift = 0;
        s.peak = 0.8;
        if (!look.woman)
            s.length = 0;
        break;
    case 'f': // side parting: the hair rises on the far side of a clear parting
        s.partX = kCx + (look.variant % 2 ? 34 : -34);
        s.volume += 4;
        s.lift = 9 + rng.range(0, 4);
        break;
    case 'b': // combed back: high, narrow top, forehead bare, temples receding
        s.hairline = 94;
        s.volume += 3;
        s.partX = kCx;
        s.peak = 1.25;
        s.recess += 6;
        s.lift = 0;
        break;
    case 'l': // messy
        s.volume += 12;
        s.width += 6;
        s.lift = rng.range(0, 9);
        break;
    case 'j': // curly
        s.volume += 18;
        s.width += 12;
        s.swell += 8;
        break;
    case 'h': // styled: a man's quiff, a woman's full wave
        s.volume += s.woman ? 8 : 22;
        s.width -= s.woman ? -4 : 4;
        s.swell += s.woman ? 10 : 0;
        s.lift = s.woman ? s.lift : 6;
        break;
    case 'y': // swept to one side over the forehead
        s.partX = kCx - 34;
        s.lift = 10;
        break;
    case 'o': // bald or receding, grey
        s.hairline = look.woman ? 104 : (look.variant % 2 ? 78 : 116);
        s.recess = look.woman ? 0 : (look.variant % 2 ? 0 : 14);
        if (!look.woman && look.variant % 2) // what is left of a bald man's hair lies flat
            s.width -= 7;
        s.volume = 4;
        s.lift = 0;
        break;
    default:
        break;
    }
    if (s.type == 'o')
        s.colour = QColor(150, 148, 145);

    QPainterPath mass = silhouette(s, rng).subtracted(opening(s, rng));
    const QPainterPath fr = fringe(s, rng);
    if (!fr.isEmpty())
        mass = mass.united(fr.intersected(silhouette(s, rng)));
    if (s.type == 'o' && look.variant % 2 == 1 && !look.woman) {
        // bald crown: only a fringe of hair round the sides and back. Each side's top is
        // highest where it lies against the skull, just inside the narrowest one, and falls
        // away outward, so no background shows between fringe and head.
        QPainterPath keep;
        keep.setFillRule(Qt::WindingFill);
        for (int sd : {-1, 1}) {
            std::vector<QPointF> side;
            for (double y = 196; y >= 118; y -= 13)
                side.push_back({kCx + sd * (geo::skullHalfWidth(geo::kTempleMin, y) - 5), y});
            side.push_back({kCx + sd * (s.width + 12), 142});
            side.push_back({kCx + sd * (s.width + 12), 480});
            side.push_back({kCx, 480});
            side.push_back({kCx, 196});
            QPolygonF poly(QList<QPointF>(side.begin(), side.end()));
            keep.addPolygon(poly);
            keep.closeSubpath();
        }
        mass = mass.intersected(keep.simplified());
    }
    QImage full = newLayer(380, 480);
    {
        Pen pen(full);
        QLinearGradient g(0, geo::kSkullTopY - s.volume, 0, bottomFor(s));
        g.setColorAt(0, shade(s.colour, 1.25));
        g.setColorAt(0.25, s.colour);
        g.setColorAt(1, shade(s.colour, 0.8));
        pen.p.fillPath(mass, g);
    }
    // the mass turning away at its edge, and the sheen on the crown
    softStroke(full, mass, withAlpha(QColor(0, 0, 0), 90), 14, 6, mass);
    softEllipse(full, {kCx - 20, geo::kSkullTopY + 12}, 50, 14,
                withAlpha(QColor(255, 255, 255), s.type == 'b' ? 45 : 25), 10, mass, -8);
    {
        // the sheen: a band of light across the crown, following its curve
        const double top = geo::kSkullTopY - s.volume;
        QPainterPath band;
        band.moveTo(kCx - s.width * 0.8, 138);
        band.cubicTo(kCx - s.width * 0.55, top + 18, kCx + s.width * 0.45, top + 14,
                     kCx + s.width * 0.8, 134);
        softStroke(full, band, withAlpha(QColor(255, 250, 240), s.grey ? 30 : 42), 11, 6, mass);
    }

    // strands
    QImage strands = newLayer(380, 480);
    {
        Pen pen(strands);
        const QRectF box = mass.boundingRect();
        const bool crew = s.type == 'c' && !s.woman;
        const int count = crew ? 5000 : (s.type == 'j' ? 3200 : 900);
        for (int i = 0; i < count; ++i) {
            QPointF p(rng.range(box.left(), box.right()), rng.range(box.top(), box.bottom()));
            if (!mass.contains(p))
                continue;
            const double lightness = rng.range(0.7, 1.25);
            QColor c = shade(s.colour, lightness);
            if (s.grey)
                c = rng.uni() < 0.5 ? QColor(205, 202, 198) : shade(s.colour, lightness);
            c.setAlpha(int(rng.range(60, 170)));
            pen.p.setPen(QPen(c, rng.range(0.5, 1.2), Qt::SolidLine, Qt::RoundCap));
            QPainterPath h;
            h.moveTo(p);
            if (crew) { // short bristles
                const QPointF d = flowAt(s, p);
                h.lineTo(p + d * rng.range(1.5, 3.0));
            } else if (s.type == 'j') { // curls: open arcs, lit on top and dark below
                const double r = rng.range(2.5, 5.5);
                const QRectF box(p.x() - r, p.y() - r * 0.8, 2 * r, 1.6 * r);
                const double start = rng.range(0, 360), span = rng.range(160, 290);
                h = QPainterPath();
                h.arcMoveTo(box, start);
                h.arcTo(box, start, span);
                pen.p.setPen(
                    QPen(withAlpha(shade(s.colour, 0.55), 150), 1.8, Qt::SolidLine, Qt::RoundCap));
                pen.p.drawPath(h.translated(0.6, 1.0));
                pen.p.setPen(QPen(c, rng.range(0.9, 1.4), Qt::SolidLine, Qt::RoundCap));
            } else {
                // a lock: several strands side by side along one path, so the hair reads as
                // locks with darker gaps rather than single scratches
                QPointF q = p;
                const int steps = 8 + rng.below(12);
                const double wobble = s.type == 'l' ? 0.5 : 0.12;
                std::vector<QPointF> spine{q};
                for (int k = 0; k < steps; ++k) {
                    const QPointF d = flowAt(s, q) + QPointF(rng.range(-wobble, wobble),
                                                             rng.range(-wobble, wobble));
                    q += d * 3.5;
                    spine.push_back(q);
                }
                const QPointF dir0 = flowAt(s, p);
                const QPointF across(-dir0.y(), dir0.x());
                const int strandsInLock = 3 + rng.below(4);
                for (int k = 0; k < strandsInLock; ++k) {
                    const double o = (k - strandsInLock / 2.0) * rng.range(0.7, 1.2);
                    std::vector<QPointF> pts;
                    for (std::size_t j = 0; j < spine.size(); ++j)
                        pts.push_back(spine[j] + across * o * (1.0 - 0.5 * j / spine.size()));
                    QColor sc = shade(c, rng.range(0.85, 1.15));
                    pen.p.setPen(QPen(sc, rng.range(0.5, 1.0), Qt::SolidLine, Qt::RoundCap));
                    pen.p.drawPath(smoothOpen(pts));
                }
                // the shadowed gap beside the lock
                pen.p.setPen(QPen(withAlpha(shade(s.colour, 0.5), 70), 0.8));
                std::vector<QPointF> gap;
                for (const QPointF& g : spine)
                    gap.push_back(g + across * (strandsInLock / 2.0 + 1));
                pen.p.drawPath(smoothOpen(gap));
                continue;
            }
            pen.p.drawPath(h);
        }
    }
    {
        QPainter p(&full);
        p.drawImage(0, 0, strands);
    }
    // the parting: a dark gap with a thin line of scalp, from the hairline toward the crown
    const bool parted = s.type == 'f' || s.type == 'y' || (s.type == 'z' && s.partX != kCx) ||
                        (s.woman && s.type != 'c' && s.type != 'j' && s.type != 'o');
    if (parted) {
        const double top = geo::kSkullTopY - s.volume;
        QPainterPath part;
        part.moveTo(s.partX, s.hairline - 1);
        part.cubicTo(s.partX, s.hairline - 20, s.partX + (kCx - s.partX) * 0.2, top + 30,
                     s.partX + (kCx - s.partX) * 0.35, top + 12);
        softStroke(full, part, withAlpha(shade(s.colour, 0.45), 150), 3.5, 1.5, mass);
        softStroke(full, part, withAlpha(QColor(214, 176, 150), 110), 1.1, 0.5, mass);
    }
    // soft, broken edges: strands may stray a few pixels past the mass and fade there
    QImage mask = newLayer(380, 480);
    {
        Pen pen(mask);
        pen.p.fillPath(mass, Qt::white);
        pen.p.setPen(QPen(QColor(255, 255, 255, 150), 7));
        pen.p.drawPath(mass);
    }
    blur(mask, 1.4);
    if (s.type == 'c' && !s.woman) {
        // skin shows through a crew cut
        QImage thin = mask;
        for (int y = 0; y < thin.height(); ++y) {
            auto* d = reinterpret_cast<std::uint32_t*>(thin.scanLine(y));
            for (int x = 0; x < thin.width(); ++x) {
                const std::uint32_t a = (d[x] >> 24) * 200 / 255; // 78 % cover
                d[x] = (a << 24) | (a << 16) | (a << 8) | a;
            }
        }
        mask = thin;
    }
    maskAlpha(full, mask);
    {
        // fine short hairs along the hairline, so the forehead meets the hair in a soft line
        Pen pen(full);
        for (int i = 0; i < 140; ++i) {
            const double x = kCx + rng.range(-66, 66);
            double y = s.hairline - 30;
            bool inside = false;
            for (; y < s.hairline + 60; y += 1) {
                const bool in = mass.contains(QPointF(x, y));
                if (inside && !in)
                    break;
                inside = inside || in;
            }
            if (!inside || y >= s.hairline + 60)
                continue;
            const QPointF from(x, y - rng.range(2, 5));
            const QPointF d = flowAt(s, from);
            const QPointF down(d.x() * 0.5 + (x - kCx) * 0.01, std::max(0.6, std::abs(d.y())));
            QColor c = shade(s.colour, rng.range(0.9, 1.2));
            c.setAlpha(int(rng.range(50, 110)));
            pen.p.setPen(QPen(c, rng.range(0.5, 0.8), Qt::SolidLine, Qt::RoundCap));
            pen.p.drawLine(from, from + down * rng.range(4, 8));
        }
    }
    QImage img = newLayer(geo::kHairSize.width(), geo::kHairSize.height());
    Pen out(img);
    out.p.drawImage(QPointF(0, 0), full, QRectF(geo::kHairAnchor, QSizeF(geo::kHairSize)));
    return img;
}

} // namespace kmlib
