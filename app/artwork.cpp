/*
 * Paints the interface's pictures into pixmaps with QPainter, from a size and plain inputs such as
 * a caption, a Glyph, a feature code and a Look. Most public functions start a pixmap, antialias
 * its painter and layer the private helpers on it: plate paints a rounded gradient body, drawGlyph
 * strokes a small command symbol sized to a box, and drawFeature draws line art from a 100 x 100
 * grid scaled into any box. The Look chooses both the plate's gradient and, through inkFor, the
 * colour of the glyph and caption. Nothing is kept between calls.
 */
#include "app/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace km::ui::art {

namespace {

// A new QPixmap's contents are uninitialised, so it is filled with transparency first; otherwise
// the corners outside a rounded plate would show whatever the memory held.
QPixmap blank(QSize size) {
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

// The first hint smooths shapes and curves, the second smooths the caption glyphs.
void setup(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// The body of every button: a rounded plate with a soft top light.
void plate(QPainter& p, QRectF r, Look look, qreal radius = 6) {
    // A vertical gradient from the plate's top edge to its bottom; each Look sets its stops from a
    // lighter top to a darker bottom, and Inactive uses only two stops.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    QColor edge;
    switch (look) {
    case Look::Base:
        g.setColorAt(0, palette::blue.lighter(112));
        g.setColorAt(0.5, palette::blue);
        g.setColorAt(1, palette::steel);
        edge = palette::navy.darker(130);
        break;
    case Look::Highlight:
        g.setColorAt(0, QColor(122, 190, 236));
        g.setColorAt(0.5, QColor(78, 156, 210));
        g.setColorAt(1, palette::blue);
        edge = palette::glow;
        break;
    case Look::Inactive:
        g.setColorAt(0, QColor(72, 88, 104));
        g.setColorAt(1, QColor(56, 70, 86));
        edge = QColor(44, 54, 66);
        break;
    }
    // Only the highlighted plate gets a thicker 1.6 px border in the glow colour; the other looks
    // use 1 px.
    p.setPen(QPen(edge, look == Look::Highlight ? 1.6 : 1.0));
    p.setBrush(g);
    // The half-pixel inset puts a 1 px stroke, which is centred on the path, inside the pixmap
    // instead of clipping it at the edges; a 100 x 30 rect becomes 99 x 29 from (0.5, 0.5).
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    // The top light keeps the plates from looking flat.
    QRectF shine = r.adjusted(2, 2, -2, -r.height() / 2);
    // The shine is the upper half of the plate inset by 2 px, so a 30 px high plate gets a shine
    // from y 2 to 15; its white fades from alpha 46 (18 when inactive) to clear at its lower edge.
    QLinearGradient s(shine.topLeft(), shine.bottomLeft());
    s.setColorAt(0, QColor(255, 255, 255, look == Look::Inactive ? 18 : 46));
    s.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(s);
    // The radius is one less than the plate's, so the shine's corners follow the plate's corners
    // inside the inset.
    p.drawRoundedRect(shine, radius - 1, radius - 1);
}

// Only the Inactive look gets dim text; Base and Highlight share the bright text colour.
QColor inkFor(Look look) {
    return look == Look::Inactive ? palette::dimText : palette::text;
}

// Glyphs are centred in box and sized from its smaller side s, with radius r = 0.36 s, so a 22 px
// box gives r of about 7.9 and a non-square box still gets a square glyph. The painter is saved
// and restored, so the pens, brushes and fonts set by each case do not reach the caller.
void drawGlyph(QPainter& p, Glyph glyph, QRectF box, QColor ink) {
    p.save();
    const qreal s = std::min(box.width(), box.height());
    const QPointF c = box.center();
    const qreal r = s * 0.36;
    // The stroke grows with the glyph (0.09 s) but never drops below 1.6 px: a 22 px box gives
    // about 1.98 px, a 12 px box 1.6.
    QPen pen(ink, std::max<qreal>(1.6, s * 0.09), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Draws an open V at tip from two strokes of length 0.2 s, placed at angleDeg plus and minus
    // 2.6 radians, so the head points toward angleDeg in the painter's y-down coordinates.
    auto arrowHead = [&](QPointF tip, qreal angleDeg) {
        const qreal a = qDegreesToRadians(angleDeg);
        const qreal len = s * 0.2;
        QPainterPath h;
        h.moveTo(tip + QPointF(std::cos(a + 2.6) * len, std::sin(a + 2.6) * len));
        h.lineTo(tip);
        h.lineTo(tip + QPointF(std::cos(a - 2.6) * len, std::sin(a - 2.6) * len));
        p.drawPath(h);
    };
    switch (glyph) {
    case Glyph::None:
        break;
    case Glyph::Undo:
    case Glyph::Redo: {
        const bool undo = glyph == Glyph::Undo;
        // The arc's box is shifted so its centre lies 0.3 r below c.
        QRectF arc(c.x() - r, c.y() - r * 0.7, 2 * r, 2 * r);
        QPainterPath path;
        // Qt arc angles run counter-clockwise from three o'clock: Undo starts at 150 and sweeps
        // -210 (clockwise) to 300, and Redo mirrors it from 30 sweeping +210 to 240.
        path.arcMoveTo(arc, undo ? 150 : 30);
        path.arcTo(arc, undo ? 150 : 30, undo ? -210 : 210);
        p.drawPath(path);
        // arcMoveTo on a scratch path yields the arc's starting point through currentPosition; the
        // arrow head is drawn there.
        QPointF start;
        {
            QPainterPath t;
            t.arcMoveTo(arc, undo ? 150 : 30);
            start = t.currentPosition();
        }
        // The head angles 250 and 290 mirror each other about the vertical, as the two arcs do.
        arrowHead(start, undo ? 250 : 290);
        break;
    }
    case Glyph::Clock: {
        // A circle with two hands: a long one straight up and a short one toward the lower right.
        p.drawEllipse(c, r, r);
        p.drawLine(c, c + QPointF(0, -r * 0.65));
        p.drawLine(c, c + QPointF(r * 0.5, r * 0.2));
        break;
    }
    case Glyph::Minimise:
        p.drawLine(c + QPointF(-r, r * 0.5), c + QPointF(r, r * 0.5));
        break;
    case Glyph::Exit: {
        QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
        // drawArc takes sixteenths of a degree; starting at 120 and sweeping 300 leaves a
        // 60-degree gap centred at the top, where the vertical stroke from 1.1 r to 0.1 r above
        // the centre passes.
        p.drawArc(arc, 120 * 16, 300 * 16);
        p.drawLine(c + QPointF(0, -r * 1.1), c + QPointF(0, -r * 0.1));
        break;
    }
    case Glyph::Help: {
        // A bold question mark at 0.72 s pixels, truncated to an int: a 22 px box gives 15 px.
        QFont f = captionFont(int(s * 0.72), true);
        p.setFont(f);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case Glyph::Play: {
        QPainterPath tri;
        tri.moveTo(c + QPointF(-r * 0.6, -r));
        tri.lineTo(c + QPointF(r, 0));
        tri.lineTo(c + QPointF(-r * 0.6, r));
        tri.closeSubpath();
        // The brush is set only now, so the triangle is filled as well as outlined in ink.
        p.setBrush(ink);
        p.drawPath(tri);
        break;
    }
    case Glyph::Stop:
        p.setBrush(ink);
        // A filled square of side 1.6 r with 2 px corners.
        p.drawRoundedRect(QRectF(c.x() - r * 0.8, c.y() - r * 0.8, r * 1.6, r * 1.6), 2, 2);
        break;
    case Glyph::Dice: {
        QRectF d(c.x() - r, c.y() - r, 2 * r, 2 * r);
        p.drawRoundedRect(d, r * 0.3, r * 0.3);
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        const qreal dot = r * 0.18;
        // Five pips at half the radius from the centre: the four corners and the middle.
        for (QPointF o : {QPointF(-0.5, -0.5), QPointF(0, 0), QPointF(0.5, 0.5), QPointF(0.5, -0.5),
                          QPointF(-0.5, 0.5)})
            p.drawEllipse(c + o * r, dot, dot);
        break;
    }
    case Glyph::Refresh: {
        QRectF arc(c.x() - r, c.y() - r, 2 * r, 2 * r);
        QPainterPath path;
        // The arc runs from 60 counter-clockwise through 280 degrees to 340, leaving an 80-degree
        // gap at the upper right; the arrow head sits at its start.
        path.arcMoveTo(arc, 60);
        path.arcTo(arc, 60, 280);
        p.drawPath(path);
        QPainterPath t;
        t.arcMoveTo(arc, 60);
        arrowHead(t.currentPosition(), 200);
        break;
    }
    case Glyph::Dot:
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        // A filled dot of radius 0.14 s with no outline.
        p.drawEllipse(c, s * 0.14, s * 0.14);
        break;
    }
    p.restore();
}

// Line drawings of the twelve feature categories, in a unit box of 100 x 100.
void drawFeature(QPainter& p, int code, QRectF box, QColor ink) {
    p.save();
    // The grid maps onto box by translating to its top-left and scaling each axis, so a non-square
    // box stretches the drawing and the 5-unit pen scales with it: a 40 px box gives a 2 px
    // stroke. save and restore keep this transform away from the caller.
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
    QPen pen(ink, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    switch (code) {
    case 1: // hair: a head with a parted crown of hair
        p.drawEllipse(QRectF(28, 30, 44, 58));
        path.moveTo(22, 62);
        path.cubicTo(14, 18, 50, 4, 70, 14);
        path.cubicTo(88, 22, 90, 44, 78, 62);
        path.moveTo(30, 42);
        path.cubicTo(44, 34, 52, 22, 56, 14);
        // The translucent ink (alpha 70) fills the hair shape; the head ellipse was drawn before
        // the brush was set, so it stays unfilled.
        p.setBrush(QColor(ink.red(), ink.green(), ink.blue(), 70));
        p.drawPath(path);
        break;
    case 2: // face shape
        path.moveTo(50, 8);
        path.cubicTo(80, 8, 84, 40, 80, 58);
        path.cubicTo(76, 80, 62, 94, 50, 94);
        path.cubicTo(38, 94, 24, 80, 20, 58);
        path.cubicTo(16, 40, 20, 8, 50, 8);
        p.drawPath(path);
        break;
    case 3: // eyebrows
        path.moveTo(8, 56);
        path.cubicTo(18, 36, 36, 34, 44, 44);
        path.moveTo(56, 44);
        path.cubicTo(64, 34, 82, 36, 92, 56);
        // pen is a local copy, so the thicker 8-unit width must be set on the painter again.
        pen.setWidth(8);
        p.setPen(pen);
        p.drawPath(path);
        break;
    case 4: // eye
        path.moveTo(10, 50);
        path.cubicTo(30, 24, 70, 24, 90, 50);
        path.cubicTo(70, 74, 30, 74, 10, 50);
        p.drawPath(path);
        // The brush is set after the outline, so only the pupil is filled.
        p.setBrush(ink);
        p.drawEllipse(QPointF(50, 50), 11, 11);
        break;
    case 5: // nose
        path.moveTo(48, 12);
        path.cubicTo(46, 40, 38, 58, 32, 68);
        path.cubicTo(28, 78, 40, 82, 46, 76);
        path.moveTo(54, 76);
        path.cubicTo(60, 82, 72, 78, 68, 68);
        p.drawPath(path);
        break;
    case 6: // beard
        path.moveTo(16, 20);
        path.cubicTo(16, 70, 34, 92, 50, 92);
        path.cubicTo(66, 92, 84, 70, 84, 20);
        path.moveTo(34, 44);
        path.cubicTo(42, 38, 58, 38, 66, 44);
        p.drawPath(path);
        // Five short hair strokes whose upper ends alternate between y 62 and 66, all ending at y
        // 78.
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(30 + i * 10, 62 + (i % 2) * 4), QPointF(32 + i * 9, 78));
        break;
    case 7: // mouth
        path.moveTo(12, 50);
        path.cubicTo(30, 34, 42, 40, 50, 44);
        path.cubicTo(58, 40, 70, 34, 88, 50);
        path.cubicTo(70, 72, 30, 72, 12, 50);
        // A straight line from corner to corner at y 50 marks where the lips meet.
        path.moveTo(12, 50);
        path.lineTo(88, 50);
        p.drawPath(path);
        break;
    case 8: // hat
        path.moveTo(8, 70);
        path.cubicTo(30, 60, 70, 60, 92, 70);
        path.moveTo(24, 66);
        path.cubicTo(24, 26, 76, 26, 76, 66);
        p.drawPath(path);
        p.drawLine(QPointF(27, 54), QPointF(73, 54));
        break;
    case 9: // glasses
        p.drawEllipse(QRectF(8, 36, 34, 28));
        p.drawEllipse(QRectF(58, 36, 34, 28));
        path.moveTo(42, 48);
        path.cubicTo(46, 42, 54, 42, 58, 48);
        p.drawPath(path);
        break;
    case 10: // earring
        p.drawEllipse(QPointF(50, 26), 10, 10);
        path.moveTo(50, 36);
        path.lineTo(50, 52);
        p.drawPath(path);
        // The path is reset so only the drop shape gets the translucent fill; the hook and stem
        // drawn before stay unfilled.
        path = QPainterPath();
        path.moveTo(50, 52);
        path.cubicTo(64, 66, 62, 86, 50, 90);
        path.cubicTo(38, 86, 36, 66, 50, 52);
        p.setBrush(QColor(ink.red(), ink.green(), ink.blue(), 90));
        p.drawPath(path);
        break;
    case 11: // necklace
        path.moveTo(14, 16);
        path.cubicTo(18, 60, 82, 60, 86, 16);
        p.drawPath(path);
        p.setBrush(ink);
        // Five beads at one sixth to five sixths of the chain's length, so none sits on an end;
        // the pendant hangs below the chain's lowest point, which is near y 49.
        for (int i = 1; i < 6; ++i) {
            const qreal t = i / 6.0;
            const QPointF q = path.pointAtPercent(t);
            p.drawEllipse(q, 3, 3);
        }
        p.drawEllipse(QPointF(50, 66), 8, 10);
        break;
    case 12: // clothing: a collar and shoulders
        path.moveTo(6, 92);
        path.cubicTo(8, 60, 26, 50, 38, 46);
        path.lineTo(50, 70);
        path.lineTo(62, 46);
        path.cubicTo(74, 50, 92, 60, 94, 92);
        path.moveTo(38, 46);
        path.lineTo(44, 30);
        path.moveTo(62, 46);
        path.lineTo(56, 30);
        p.drawPath(path);
        // The placket runs down from the collar's point at (50, 70).
        p.drawLine(QPointF(50, 70), QPointF(50, 92));
        break;
    // Codes outside 1 to 12 draw nothing.
    default:
        break;
    }
    p.restore();
}

} // namespace

// The font family is requested by name; if it is not installed, Qt substitutes its closest match.
// The size is in pixels, so it matches the pixel sizes used to lay out the pixmaps.
QFont captionFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The glyph box is 10 px shorter than the button but at most 22 px, starts at x 10 and is centred
// vertically; the caption then starts 6 px past it and is left-aligned. Without a glyph the
// caption is centred between 8 px and 6 px margins. A 160 x 36 button gets a 22 px glyph at (10,
// 7) and text from x 38.
QPixmap button(QSize size, const QString& caption, Glyph glyph, Look look) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    setup(p);
    QRectF r(QPointF(0, 0), QSizeF(size));
    plate(p, r, look);
    const QColor ink = inkFor(look);
    QRectF textBox = r.adjusted(8, 0, -6, 0);
    if (glyph != Glyph::None) {
        const qreal g = std::min<qreal>(r.height() - 10, 22);
        drawGlyph(p, glyph, QRectF(10, (r.height() - g) / 2, g, g), ink);
        textBox.setLeft(10 + g + 6);
    }
    p.setPen(ink);
    // The caption size is half the height minus one, clamped to 11..16 px: a 36 px button gives
    // 17, cut to 16, and a 20 px one gives 9, raised to 11. It is bold only when highlighted.
    p.setFont(captionFont(std::clamp(size.height() / 2 - 1, 11, 16), look == Look::Highlight));
    p.drawText(textBox,
               (glyph == Glyph::None ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
               caption);
    return pm;
}

// The glyph box is inset 5 px on every side, so a 28 px square button draws an 18 px glyph on a
// plate with 5 px corners.
QPixmap iconButton(QSize size, Glyph glyph, Look look) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    setup(p);
    QRectF r(QPointF(0, 0), QSizeF(size));
    plate(p, r, look, 5);
    drawGlyph(p, glyph, r.adjusted(5, 5, -5, -5), inkFor(look));
    return pm;
}

// Draws a red plate of its own rather than a Look plate; the Stop glyph uses the same box rule as
// button().
QPixmap runningIndicator(QSize size, bool lit) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    setup(p);
    QRectF r(QPointF(0, 0), QSizeF(size));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(196, 84, 60));
    g.setColorAt(1, QColor(140, 44, 36));
    p.setPen(QPen(QColor(90, 20, 16), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const qreal g2 = std::min<qreal>(r.height() - 10, 22);
    drawGlyph(p, Glyph::Stop, QRectF(10, (r.height() - g2) / 2, g2, g2), palette::text);
    // The lamp at the right end blinks while the automatic mode runs.
    const QPointF lamp(r.right() - 16, r.center().y());
    // The lamp is centred 16 px in from the right edge. lit switches both gradient stops between
    // warm yellow-orange and dark red, and the 6.5 px disc shows only the part of the radius-8
    // gradient inside it.
    QRadialGradient rg(lamp, 8);
    rg.setColorAt(0, lit ? QColor(255, 250, 200) : QColor(120, 60, 50));
    rg.setColorAt(1, lit ? QColor(255, 190, 60) : QColor(80, 30, 26));
    p.setPen(QPen(QColor(60, 16, 12), 1));
    p.setBrush(rg);
    p.drawEllipse(lamp, 6.5, 6.5);
    p.setPen(palette::text);
    p.setFont(captionFont(std::clamp(size.height() / 2 - 1, 11, 16), true));
    // The text ends 28 px short of the right edge, clear of the lamp, whose disc reaches 22.5 px
    // in.
    p.drawText(r.adjusted(10 + g2 + 6, 0, -28, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("停止自动画像"));
    return pm;
}

QPixmap pageTab(QSize size, const QString& caption, Look look) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    setup(p);
    QRectF r(QPointF(0, 0), QSizeF(size));
    // A Base tab has no plate, only its caption on the transparent pixmap.
    if (look != Look::Base)
        plate(p, r, look, 5);
    // White for Highlight, dim text for Inactive, normal text for Base.
    p.setPen(look == Look::Base
                 ? palette::text
                 : (look == Look::Inactive ? palette::dimText : QColor(255, 255, 255)));
    p.setFont(captionFont(15, true));
    p.drawText(r, Qt::AlignCenter, caption);
    return pm;
}

QPixmap pageMarker(QSize size) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    setup(p);
    // A horizontal gradient that glows at the middle and fades to transparent at both ends.
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(150, 210, 250, 0));
    g.setColorAt(0.5, palette::glow);
    g.setColorAt(1, QColor(150, 210, 250, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 2, 2);
    return pm;
}

QPixmap categoryTile(QSize size, int code, const QString& caption, Look look) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    setup(p);
    QRectF r(QPointF(0, 0), QSizeF(size));
    plate(p, r, look, 7);
    const QColor ink = inkFor(look);
    // The feature drawing fills a square of height minus 12 at (8, 6), and the caption starts 8 px
    // past it: a 48 px high tile draws a 36 px feature with text from x 52.
    const qreal g = r.height() - 12;
    drawFeature(p, code, QRectF(8, 6, g, g), ink);
    p.setPen(ink);
    p.setFont(captionFont(15, look == Look::Highlight));
    p.drawText(r.adjusted(g + 16, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    return pm;
}

QPixmap lookToggle(QSize size, bool sketch) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    setup(p);
    QRectF r(QPointF(0, 0), QSizeF(size));
    // A fixed 30 px card 5 px from the top and centred horizontally holds a face ellipse 2 px
    // below the card's centre; the caption fills a 16 px band just above the bottom edge.
    plate(p, r, Look::Base, 6);
    // A small portrait card: in colour for the photo look, pencil grey for the sketch look.
    QRectF card(r.center().x() - 15, 5, 30, 30);
    p.setPen(QPen(QColor(20, 30, 40), 1));
    if (sketch) {
        p.setBrush(QColor(246, 246, 242));
    } else {
        QLinearGradient bg(card.topLeft(), card.bottomLeft());
        bg.setColorAt(0, QColor(119, 163, 196));
        bg.setColorAt(1, Qt::white);
        p.setBrush(bg);
    }
    p.drawRect(card);
    const QPointF c = card.center() + QPointF(0, 2);
    p.setPen(QPen(sketch ? QColor(70, 70, 70) : QColor(90, 60, 40), 1.4));
    p.setBrush(sketch ? Qt::NoBrush : QBrush(QColor(236, 196, 160)));
    p.drawEllipse(c, 8, 10);
    if (sketch) {
        // Four short strokes on the right of the face, 3 px apart vertically, stand for pencil
        // shading.
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(c.x() + 3 + i * 1.5, c.y() - 2 + i * 3),
                       QPointF(c.x() + 7, c.y() - 4 + i * 3));
    }
    p.setPen(palette::text);
    p.setFont(captionFont(11, true));
    p.drawText(QRectF(0, r.height() - 18, r.width(), 16), Qt::AlignCenter,
               sketch ? QStringLiteral("素描") : QStringLiteral("照片"));
    return pm;
}

QPixmap checkMark(QSize size, const QColor& colour) {
    // Fills and sets its antialiasing without blank and setup. The circle shades from a lighter to
    // a darker form of colour under a much lighter rim. The tick's points are fractions of the
    // box, and its pen is the width divided by 7.5: 2.4 px for an 18 px mark.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(125));
    g.setColorAt(1, colour.darker(115));
    p.setPen(QPen(colour.lighter(170), 1.2));
    p.setBrush(g);
    p.drawEllipse(r);
    QPainterPath tick;
    tick.moveTo(r.left() + r.width() * 0.26, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.44, r.top() + r.height() * 0.70);
    tick.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.32);
    p.setPen(QPen(Qt::white, size.width() / 7.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
    return pm;
}

QPixmap emptySlot(QSize size, int index) {
    QPixmap pm(size);
    // The slot is filled with an opaque dark blue rather than transparency.
    pm.fill(QColor(24, 46, 78));
    QPainter p(&pm);
    setup(p);
    p.setPen(QPen(palette::steel, 1, Qt::DashLine));
    // The 1.5 px inset centres the 1 px dashed frame on pixel row and column 1, inside the pixmap.
    p.drawRect(QRectF(1.5, 1.5, size.width() - 3, size.height() - 3));
    p.setPen(palette::dimText);
    // The index is drawn in bold at a fifth of the height, but never under 12 px: a 72 px slot
    // gives 14 px.
    p.setFont(captionFont(std::max(12, size.height() / 5), true));
    p.drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter, QString::number(index));
    return pm;
}

QPixmap windowBackground(QSize size) {
    // No transparent fill is needed, since fillRect covers every pixel.
    QPixmap pm(size);
    QPainter p(&pm);
    setup(p);
    // The gradient changes from a darker top into navy within 8 % of the height, then slowly
    // darkens toward the bottom.
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(20, 42, 72));
    g.setColorAt(0.08, palette::navy);
    g.setColorAt(1, QColor(18, 38, 66));
    p.fillRect(pm.rect(), g);
    // A thin light line under the header band.
    p.setPen(QPen(QColor(90, 150, 200, 120), 1));
    // At y 47.5 the 1 px line covers pixel row 47 alone instead of spreading over rows 47 and 48.
    p.drawLine(QPointF(0, 47.5), QPointF(size.width(), 47.5));
    return pm;
}

QPixmap panelBackground(QSize size, const QString& title) {
    QPixmap pm = blank(size);
    QPainter p(&pm);
    setup(p);
    QRectF r(QPointF(0, 0), QSizeF(size));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(36, 82, 120));
    g.setColorAt(1, QColor(28, 60, 96));
    p.setPen(QPen(QColor(70, 130, 180), 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // An empty title leaves a plain panel; otherwise the title takes a 22 px band at the top, with
    // a rule at y 27.5 that stops 10 px from each side.
    if (!title.isEmpty()) {
        p.setPen(palette::glow);
        p.setFont(captionFont(13, true));
        p.drawText(QRectF(12, 4, r.width() - 24, 22), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.setPen(QPen(QColor(90, 150, 200, 110), 1));
        p.drawLine(QPointF(10, 27.5), QPointF(r.width() - 10, 27.5));
    }
    return pm;
}

QPixmap splashPicture(QSize size) {
    QPixmap pm(size);
    QPainter p(&pm);
    setup(p);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, palette::navy);
    g.setColorAt(0.6, palette::steel);
    g.setColorAt(1, palette::blue);
    p.fillRect(pm.rect(), g);
    // A large, faint face outline as the emblem.
    const qreal h = size.height() * 0.8;
    // The face box is 0.8 of the height tall and 0.64 of it wide, starting 10 % down and ending
    // 0.05 h from the right edge. Each feature but the outline (code 2) gets a sub-box given as
    // fractions of it, so the drawings scale together.
    QRectF box(size.width() - h * 0.85, size.height() * 0.1, h * 0.8, h);
    // White at alpha 40 keeps the emblem faint over the gradient.
    QColor faint(255, 255, 255, 40);
    for (int code : {2, 3, 4, 5, 7}) {
        QRectF b = box;
        if (code == 3)
            b = QRectF(box.left() + box.width() * 0.2, box.top() + box.height() * 0.2,
                       box.width() * 0.6, box.height() * 0.25);
        else if (code == 4)
            b = QRectF(box.left() + box.width() * 0.22, box.top() + box.height() * 0.32,
                       box.width() * 0.56, box.height() * 0.2);
        else if (code == 5)
            b = QRectF(box.left() + box.width() * 0.35, box.top() + box.height() * 0.4,
                       box.width() * 0.3, box.height() * 0.25);
        else if (code == 7)
            b = QRectF(box.left() + box.width() * 0.3, box.top() + box.height() * 0.62,
                       box.width() * 0.4, box.height() * 0.18);
        drawFeature(p, code, b, faint);
    }
    return pm;
}

QPixmap appIconPixmap(int size) {
    QPixmap pm = blank(QSize(size, size));
    QPainter p(&pm);
    setup(p);
    // Drawn on a 64-unit square, so every size is the same drawing.
    p.scale(size / 64.0, size / 64.0);
    // drawFeature's own transform composes with this scale: the face's 100-unit grid maps to 44 x
    // 50 units and then to pixels. At size 16 the scale is 0.25, so the 12-unit corner radius
    // becomes 3 px.
    plate(p, QRectF(0, 0, 64, 64), Look::Base, 12);
    drawFeature(p, 2, QRectF(10, 8, 44, 50), palette::text);
    drawFeature(p, 4, QRectF(18, 24, 12, 10), palette::text);
    drawFeature(p, 4, QRectF(34, 24, 12, 10), palette::text);
    drawFeature(p, 7, QRectF(24, 40, 16, 10), palette::text);
    return pm;
}

QIcon appIcon() {
    QIcon icon;
    // Several sizes let QIcon choose the nearest pixmap for each place it is shown.
    for (int size : {16, 32, 64, 128})
        icon.addPixmap(appIconPixmap(size));
    return icon;
}

} // namespace km::ui::art
