// Clothing: shoulders and chest below the neck, with the neckline open where the garment
// leaves the neck (and a necklace) visible. Image x = canvas x + 10, y = canvas y - 300.
#include <algorithm>
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

// Centre of the garment's own frame; the men's outline spans 200 ± 192 at its foot, the women's
// 200 ± 172.
constexpr double kCx = 200;
constexpr double kCollarDrop = 36; // canvas y 346 -> 382 at the collar's sides
constexpr double kWiden = 1.3;     // collar 44 -> 57 either side of the centre
// The neck kind picks both the hole necklineCut makes and the trimming paintGarment adds; Crew,
// Vee and Scoop share the plain hem.
enum class Neck { Crew, Vee, Shirt, Suit, Polo, Turtle, Hood, Zip, Mandarin, Scoop, Bow };

struct Garment {
    Neck neck;
    QColor colour;
    QColor inner; // shirt under a jacket, collar colour
    int pattern;  // 0 plain, 1 checks, 2 stripes, 3 knit
};

// Style table: men use 0 to 14 (14 is the default case), women 0 to 12 (12 is the default). From
// round on, n maps back to n - round + 1 with the hue turned by 140 degrees, so man 16 repeats
// style 2 and woman 18 repeats style 7. Only colour is turned; inner keeps the table's value.
Garment garmentFor(bool woman, int n) {
    // past the first round of each sex's styles, the same cuts in other colours
    const int round = woman ? 12 : 15;
    if (n >= round) {
        Garment g = garmentFor(woman, n - round + 1);
        int h, sat, l, a;
        g.colour.getHsl(&h, &sat, &l, &a);
        // getHsl gives hue -1 for greys, counted here as 0, and saturation is raised to at least
        // 60 so black, white and grey styles also come out coloured.
        g.colour = QColor::fromHsl((std::max(h, 0) + 140) % 360, std::max(sat, 60), l, a);
        return g;
    }
    if (!woman) {
        switch (n) {
        case 0:
            return {Neck::Suit, QColor(52, 58, 72), QColor(236, 238, 240), 0};
        case 1:
            return {Neck::Suit, QColor(40, 40, 44), QColor(220, 228, 240), 0};
        case 2:
            return {Neck::Shirt, QColor(210, 222, 236), QColor(210, 222, 236), 0};
        case 3:
            // An empty inner colour is given only with necks (Crew, Hood, Mandarin, Turtle, Scoop,
            // plain Vee) whose drawing never reads inner.
            return {Neck::Crew, QColor(46, 50, 56), {}, 0};
        case 4:
            return {Neck::Polo, QColor(30, 60, 110), QColor(30, 60, 110), 0};
        case 5:
            return {Neck::Hood, QColor(90, 94, 100), {}, 0};
        case 6:
            return {Neck::Zip, QColor(38, 34, 32), QColor(200, 200, 200), 0};
        case 7:
            return {Neck::Vee, QColor(110, 40, 40), QColor(236, 236, 236), 3};
        case 8:
            return {Neck::Shirt, QColor(150, 60, 50), QColor(150, 60, 50), 1};
        case 9:
            return {Neck::Mandarin, QColor(60, 70, 64), {}, 0};
        case 10:
            return {Neck::Zip, QColor(28, 42, 70), QColor(40, 40, 40), 0};
        case 11:
            return {Neck::Crew, QColor(200, 196, 188), {}, 2};
        case 12:
            return {Neck::Shirt, QColor(70, 96, 130), QColor(70, 96, 130), 0};
        case 13:
            return {Neck::Turtle, QColor(30, 30, 32), {}, 3};
        default:
            return {Neck::Zip, QColor(90, 80, 60), QColor(60, 50, 40), 0};
        }
    }
    switch (n) {
    case 0:
    case 2:
        return {Neck::Vee, QColor(180, 70, 90), {}, 0};
    case 1:
        return {Neck::Scoop, QColor(236, 232, 226), {}, 0};
    case 3:
        return {Neck::Scoop, QColor(40, 44, 70), {}, 0};
    case 4:
        return {Neck::Turtle, QColor(200, 180, 150), {}, 3};
    case 5:
        return {Neck::Vee, QColor(120, 130, 100), QColor(240, 236, 230), 3};
    case 6:
        return {Neck::Bow, QColor(240, 236, 240), QColor(150, 40, 60), 0};
    case 7:
        return {Neck::Suit, QColor(30, 30, 34), QColor(245, 245, 245), 0};
    case 8:
        return {Neck::Crew, QColor(120, 60, 110), {}, 3};
    case 9:
        return {Neck::Crew, QColor(250, 250, 250), {}, 0};
    case 10:
        return {Neck::Scoop, QColor(60, 110, 140), {}, 2};
    case 11:
        return {Neck::Zip, QColor(160, 120, 90), QColor(60, 40, 30), 0};
    default:
        return {Neck::Hood, QColor(200, 110, 120), {}, 0};
    }
}

// Outline from the collar's left corner (156, 46) over the shoulder down to the foot at y 190 and
// back up the right side; sh moves only the shoulders and sides. The closing curve's control at y
// 80 puts its midpoint at y 63, so the back of the neckline sags below the collar corners.
QPainterPath bodyPath(bool woman) {
    const double sh = woman ? 132 : 152; // shoulder half-width
    QPainterPath b;
    b.moveTo(kCx - 44, 46);
    b.cubicTo(kCx - 70, 62, kCx - sh + 30, 70, kCx - sh, 92);
    b.cubicTo(kCx - sh - 24, 104, kCx - sh - 36, 130, kCx - sh - 40, 190);
    b.lineTo(kCx + sh + 40, 190);
    b.cubicTo(kCx + sh + 36, 130, kCx + sh + 24, 104, kCx + sh, 92);
    b.cubicTo(kCx + sh - 30, 70, kCx + 70, 62, kCx + 44, 46);
    // the back of the neckline lies behind the neck: the top dips to the front's base
    b.quadTo(kCx, 80, kCx - 44, 46);
    b.closeSubpath();
    return b;
}

// Area taken out of the body to open the neck. Vee and Suit cut a triangle from y 30 down to a
// point at y 112 or 140; Scoop cuts a wide ellipse reaching y 88; Turtle returns an empty path so
// nothing is cut; every other neck cuts the ellipse spanning y 22 to 66 around the collar at y 46.
QPainterPath necklineCut(Neck n) {
    QPainterPath c;
    switch (n) {
    case Neck::Vee:
    case Neck::Suit:
        c.moveTo(kCx - 46, 30);
        c.lineTo(kCx + 46, 30);
        c.lineTo(kCx, n == Neck::Suit ? 140 : 112);
        c.closeSubpath();
        break;
    case Neck::Scoop:
        c.addEllipse(QPointF(kCx, 48), 62, 40);
        break;
    case Neck::Turtle:
        break;
    default:
        c.addEllipse(QPointF(kCx, 44), 46, 22);
        break;
    }
    return c;
}

void fabric(QImage& img, const QPainterPath& region, const Garment& g, Rng& rng) {
    {
        // This Pen ends with the braces, before the shading below and the Pen at the end paint the
        // same image.
        Pen pen(img);
        QLinearGradient lg(0, 40, 0, 180);
        lg.setColorAt(0, shade(g.colour, 1.12));
        lg.setColorAt(1, shade(g.colour, 0.82));
        pen.p.fillPath(region, lg);
        pen.p.setClipPath(region);
        if (g.pattern == 1 || g.pattern == 2) {
            // Lines are darker than light cloth (lightness above 128) and lighter than dark cloth,
            // so they show on both.
            const QColor line =
                withAlpha(shade(g.colour, g.colour.lightness() > 128 ? 0.7 : 1.6), 110);
            pen.p.setPen(QPen(line, 2));
            for (int x = 0; x < 400; x += 14)
                pen.p.drawLine(x, 0, x, 180);
            if (g.pattern == 1)
                for (int y = 0; y < 180; y += 14)
                    pen.p.drawLine(0, y, 400, y);
        }
        if (g.pattern == 3) { // knit ribs
            pen.p.setPen(QPen(withAlpha(shade(g.colour, 0.7), 70), 1));
            for (int x = 0; x < 400; x += 5)
                pen.p.drawLine(x, 0, x, 180);
        }
    }
    // folds and the arms' shade at the sides
    for (int i = 0; i < 6; ++i) {
        QPainterPath f;
        const double x = kCx + rng.range(-120, 120);
        f.moveTo(x, rng.range(90, 120));
        f.cubicTo(x + rng.range(-10, 10), 140, x + rng.range(-20, 20), 160, x + rng.range(-20, 20),
                  180);
        softStroke(img, f, withAlpha(QColor(0, 0, 0), 45), 5, 4, region);
    }
    for (int s : {-1, 1}) {
        QPainterPath side;
        side.moveTo(kCx + s * 150, 90);
        side.lineTo(kCx + s * 190, 180);
        softStroke(img, side, withAlpha(QColor(0, 0, 0), 90), 30, 14, region);
    }
    Pen pen(img);
    pen.p.setPen(QPen(withAlpha(shade(g.colour, 0.45), 220), 1.4));
    pen.p.drawPath(region);
}

// The garment as drawn in its own frame, collar at y = 46 and shoulders 152 wide either side.
QImage paintGarment(const Look& look) {
    Rng rng(look.seed);
    const int n = look.variant == 0 ? (look.woman ? 0 : 0) : look.variant;
    const Garment g = garmentFor(look.woman, n);
    QImage img = newLayer(geo::kClothingSize.width(), geo::kClothingSize.height());
    const QPainterPath body = bodyPath(look.woman);
    const QPainterPath cut = necklineCut(g.neck);

    // what shows in the neckline first: a shirt and tie under a suit, a collar under a jumper
    if (g.neck == Neck::Suit) {
        // The shirt is only the part of the V inside the body; it is painted before the fabric,
        // which fills body minus cut afterwards and so hides any shirt, collar or tie reaching
        // beyond the opening.
        QPainterPath shirt = body.intersected(cut);
        Pen pen(img);
        pen.p.fillPath(shirt, g.inner);
        pen.p.setPen(QPen(withAlpha(QColor(120, 120, 130), 200), 1.2));
        // the collar's points
        for (int s : {-1, 1}) {
            QPainterPath c;
            c.moveTo(kCx + s * 40, 36);
            c.lineTo(kCx + s * 6, 70);
            c.lineTo(kCx + s * 30, 74);
            c.closeSubpath();
            pen.p.fillPath(c, shade(g.inner, 0.95));
            pen.p.drawPath(c);
        }
        // Women's suits show the shirt without a tie. The tie runs to y 150 but the V narrows to
        // its point at 140, so below about y 119 its sides fall outside the cut and the jacket
        // covers them.
        if (!look.woman) { // tie
            QPainterPath tie;
            tie.moveTo(kCx - 7, 66);
            tie.lineTo(kCx + 7, 66);
            tie.lineTo(kCx + 4, 74);
            tie.lineTo(kCx + 11, 140);
            tie.lineTo(kCx, 150);
            tie.lineTo(kCx - 11, 140);
            tie.lineTo(kCx - 4, 74);
            tie.closeSubpath();
            // The test reads n, not the style: variant 1 gets the red tie, while variant 15, which
            // repeats style 1 in a turned hue, gets the blue one.
            const QColor tc = n == 1 ? QColor(120, 30, 40) : QColor(40, 60, 110);
            pen.p.fillPath(tie, tc);
            pen.p.setPen(QPen(shade(tc, 0.5), 1));
            pen.p.drawPath(tie);
        }
    }
    // For Turtle the cut is empty, so the garment is the whole body and the roll collar is added
    // on top.
    QPainterPath garment = body.subtracted(cut);
    fabric(img, garment, g, rng);
    Pen pen(img);
    const QColor edge = withAlpha(shade(g.colour, 0.4), 230);
    switch (g.neck) {
    // Each lapel runs from the V's top corner out to 64 from the centre and folds back down to the
    // V's point, drawn over the fabric.
    case Neck::Suit: { // lapels
        for (int s : {-1, 1}) {
            QPainterPath l;
            l.moveTo(kCx + s * 46, 30);
            l.lineTo(kCx + s * 64, 84);
            l.lineTo(kCx + s * 50, 92);
            l.lineTo(kCx + s * 6, 140);
            l.lineTo(kCx + s * 2, 132);
            l.closeSubpath();
            pen.p.fillPath(l, shade(g.colour, 1.1));
            pen.p.setPen(QPen(edge, 1.3));
            pen.p.drawPath(l);
        }
        break;
    }
    case Neck::Shirt:
    case Neck::Polo:
    // Zip flaps use the garment colour, Shirt and Polo the inner colour; after a hue turn these
    // flaps keep the table's colour, so man 16's shirt is turned while its collar stays near (210,
    // 222, 236).
    case Neck::Zip: { // collar flaps and a front line
        for (int s : {-1, 1}) {
            QPainterPath c;
            c.moveTo(kCx + s * 46, 40);
            c.lineTo(kCx + s * 52, 66);
            c.lineTo(kCx + s * 16, 84);
            c.lineTo(kCx + s * 4, 60);
            c.closeSubpath();
            pen.p.fillPath(c, g.neck == Neck::Zip ? shade(g.colour, 1.15) : shade(g.inner, 1.08));
            pen.p.setPen(QPen(edge, 1.3));
            pen.p.drawPath(c);
        }
        pen.p.setPen(QPen(edge, 1));
        pen.p.drawLine(QPointF(kCx, 66), QPointF(kCx, 180));
        pen.p.setBrush(shade(g.inner, 0.7));
        for (int y = 90; y < 180; y += 30)
            pen.p.drawEllipse(QPointF(kCx + 4, y), 2.2, 2.2);
        break;
    }
    case Neck::Turtle: {
        QPainterPath t;
        // The roll collar covers the neck from y 8 to 58 across x 154 to 246; the rib loop below
        // draws 7 lines, y 14 to 50.
        t.addRoundedRect(QRectF(kCx - 46, 8, 92, 50), 12, 12);
        pen.p.fillPath(t, shade(g.colour, 1.05));
        pen.p.setPen(QPen(edge, 1.2));
        pen.p.drawPath(t);
        pen.p.setPen(QPen(withAlpha(shade(g.colour, 0.6), 120), 1));
        for (int y = 14; y < 56; y += 6)
            pen.p.drawLine(QPointF(kCx - 44, y), QPointF(kCx + 44, y));
        break;
    }
    case Neck::Hood: {
        QPainterPath h;
        h.addEllipse(QPointF(kCx, 50), 62, 30);
        QPainterPath inner;
        inner.addEllipse(QPointF(kCx, 44), 46, 22);
        // the hood lies behind the neck: only its sides show
        QPainterPath neck;
        neck.addRect(QRectF(kCx - 40, 0, 80, 58));
        // Removing the inner ellipse and the neck rectangle (x 160 to 240, above y 58) leaves the
        // ring's sides and its lower rim below the neck.
        const QPainterPath hood = h.subtracted(inner).subtracted(neck);
        pen.p.fillPath(hood, shade(g.colour, 0.85));
        pen.p.setPen(QPen(edge, 1.2));
        pen.p.drawPath(hood);
        pen.p.setPen(QPen(QColor(230, 230, 230), 2));
        pen.p.drawLine(QPointF(kCx - 14, 72), QPointF(kCx - 16, 130));
        pen.p.drawLine(QPointF(kCx + 14, 72), QPointF(kCx + 16, 130));
        break;
    }
    case Neck::Mandarin: {
        QPainterPath c;
        c.addRoundedRect(QRectF(kCx - 48, 28, 96, 22), 6, 6);
        QPainterPath inner;
        inner.addEllipse(QPointF(kCx, 34), 42, 14);
        QPainterPath front;
        front.addRect(QRectF(kCx - 60, 40, 120, 30));
        // Intersecting with the front rectangle (y 40 to 70) keeps only the band's part from y 40
        // to 50 outside the inner ellipse, thinnest at the centre.
        const QPainterPath band = c.subtracted(inner).intersected(front);
        pen.p.fillPath(band, shade(g.colour, 1.1));
        pen.p.setPen(QPen(edge, 1.2));
        pen.p.drawPath(band);
        pen.p.drawLine(QPointF(kCx, 50), QPointF(kCx, 180));
        pen.p.setBrush(QColor(200, 190, 150));
        for (int y = 62; y < 180; y += 28)
            pen.p.drawEllipse(QPointF(kCx, y), 3, 3);
        break;
    }
    case Neck::Bow: {
        pen.p.setBrush(g.inner);
        pen.p.setPen(QPen(shade(g.inner, 0.5), 1));
        QPainterPath bow;
        bow.moveTo(kCx, 66);
        bow.lineTo(kCx - 24, 54);
        bow.lineTo(kCx - 22, 78);
        bow.closeSubpath();
        bow.moveTo(kCx, 66);
        bow.lineTo(kCx + 24, 54);
        bow.lineTo(kCx + 22, 78);
        bow.closeSubpath();
        pen.p.drawPath(bow);
        pen.p.drawEllipse(QPointF(kCx, 66), 5, 5);
        break;
    }
    // Crew, Vee and Scoop get here: only the outline of the cut's part inside the body is stroked,
    // and NoBrush leaves it unfilled.
    default: { // a hem along the neckline
        pen.p.setPen(QPen(edge, 2.2));
        pen.p.setBrush(Qt::NoBrush);
        pen.p.drawPath(cut.intersected(body));
        break;
    }
    }
    return img;
}

} // namespace

// Maps the garment frame onto the clothing image: the three transforms send (x, y) to (200 + 1.3(x
// - 200), y + 36), so the collar's left corner (156, 46) lands at (142.8, 82) and the foot line at
// y 190 moves to y 226.
QImage paintClothing(const Look& look) {
    // Onto the head model: the collar sits on a neck as wide as a real one, well below the
    // chin, so the neck shows between chin and collar; the shoulders run off the canvas.
    const QImage garment = paintGarment(look);
    QImage img = newLayer(geo::kClothingSize.width(), geo::kClothingSize.height());
    Pen pen(img);
    pen.p.translate(kCx, kCollarDrop);
    pen.p.scale(kWiden, 1.0);
    pen.p.translate(-kCx, 0);
    pen.p.drawImage(0, 0, garment);
    return img;
}

} // namespace kmlib
