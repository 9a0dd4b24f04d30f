// Face shapes: the head with ears, neck and upper chest, shaded for depth. The eyes, nose and
// mouth images only add their own shading over this, so the face carries the skin colour,
// the eye sockets, cheekbones, jaw, and the lines that come with age.
#include <algorithm>
#include <cmath>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

// The head's right half as a width profile: widest (W) at height yw, closing over the skull
// and down to the chin as superellipses, x = W (1 - t^e)^(1/e): an exponent near 2 gives a
// round curve, a large one square corners (a broad jaw), a small one a point (a narrow chin).
// chinFlat keeps the chin broad at its bottom.
struct Profile {
    double W, yw, up, down, chinFlat, chinY, neck;
};

struct Outline {
    Profile pr;
    double forehead, temple, cheek, jaw, jawY, chinHalf, chinY;
    double neck;
};

double halfWidthAt(const Profile& p, double y) {
    const double top = geo::kSkullTopY;
    if (y <= p.yw) {
        const double t = std::clamp((p.yw - y) / (p.yw - top), 0.0, 1.0);
        // the skull stays a dome whatever the forehead does
        const double dome =
            std::min(78.0, p.W - 2) *
            std::pow(1 - std::pow(std::clamp((200 - y) / (200 - top), 0.0, 1.0), 2.2), 1 / 2.2);
        return std::max(p.W * std::pow(1 - std::pow(t, p.up), 1 / p.up), y < 200 ? dome : 0.0);
    }
    const double t = std::clamp((y - p.yw) / (p.chinY - p.yw), 0.0, 1.0);
    return p.chinFlat + (p.W - p.chinFlat) * std::pow(1 - std::pow(t, p.down), 1 / p.down);
}

Outline outlineFor(char shape, bool woman, Rng& rng) {
    Profile p{};
    // clang-format off
    switch (shape) {
    case 'f': p = {91, 214, 3.2, 4.0, 40, 343, 44}; break;   // square: broad, straight jaw
    case 'y': p = {97, 228, 2.3, 2.0, 10, 334, 42}; break;   // round: wide, short, no corners
    case 'c': p = {78, 196, 2.6, 2.7, 22, 372, 36}; break;   // long
    case 'j': p = {86, 196, 2.3, 1.45, 3, 356, 36}; break;   // pointed chin
    case 's': p = {73, 200, 2.4, 2.1, 12, 356, 33}; break;   // thin
    case 'p': p = {104, 246, 2.0, 2.6, 30, 350, 50}; break;  // fat: widest low, heavy jowls
    case 'v': p = {93, 158, 3.4, 1.55, 7, 352, 36}; break;   // wide brow tapering to the chin
    case 'l': p = {97, 214, 1.45, 1.5, 5, 352, 38}; break;   // diamond: narrow brow and chin
    case 'z': {                                              // assorted builds
        const double broad = rng.range(-1, 1);
        p = {86 + 9 * broad, rng.range(190, 230), rng.range(1.8, 3.2), rng.range(1.6, 3.6),
             rng.range(4, 32), rng.range(340, 362), 40 + 4 * broad};
        break;
    }
    default: p = {87, 204, 2.3, 2.1, 10, 348, 39}; break;    // oval
    }
    // clang-format on
    if (woman) { // softer and narrower, with a smaller chin
        p.W -= 6;
        p.down = std::max(1.4, p.down * 0.88);
        p.up = std::max(1.6, p.up * 0.92);
        p.chinFlat *= 0.55;
        p.chinY -= 7;
        p.neck -= 6;
    }
    // every variant a slightly different person
    p.W += rng.range(-2.5, 2.5);
    p.chinY += rng.range(-4, 4);
    p.down *= rng.range(0.94, 1.06);
    Outline o{};
    o.pr = p;
    o.forehead = halfWidthAt(p, 104);
    o.temple = halfWidthAt(p, 160);
    o.cheek = halfWidthAt(p, 212);
    o.jawY = p.yw + 0.72 * (p.chinY - p.yw);
    o.jaw = halfWidthAt(p, o.jawY);
    o.chinHalf = p.chinFlat + 8;
    o.chinY = p.chinY;
    o.neck = p.neck;
    return o;
}

QColor skinFor(const Look& look, Rng& rng) {
    // warm East Asian skin; darker and duller with age, paler and greyer when old
    QColor young = look.woman ? QColor(240, 208, 184) : QColor(228, 188, 156);
    QColor c = young;
    if (look.age == 1)
        c = mix(young, QColor(205, 160, 126), 0.45);
    if (look.age == 2)
        c = mix(young, QColor(200, 170, 150), 0.55);
    const double t = rng.range(-1, 1);
    c = mix(c, t < 0 ? QColor(250, 222, 200) : QColor(190, 140, 105), std::abs(t) * 0.35);
    return c;
}

QPainterPath headPath(const Outline& o) {
    const double cx = geo::kCentreX, top = geo::kSkullTopY;
    // sample the profile densely enough that the spline keeps its corners and points
    std::vector<QPointF> right;
    for (int i = 1; i <= 14; ++i) { // skull
        const double y = top + (o.pr.yw - top) * (1 - std::pow(1 - i / 14.0, 1.6));
        right.push_back({cx + halfWidthAt(o.pr, y), y});
    }
    for (int i = 1; i <= 18; ++i) { // cheeks, jaw and chin
        const double y = o.pr.yw + (o.chinY - o.pr.yw) * (1 - std::pow(1 - i / 18.0, 1.4)) - 0.01;
        right.push_back({cx + halfWidthAt(o.pr, y), y});
    }
    right.back().setY(right.back().y() - 1.5);
    std::vector<QPointF> pts{{cx, top}};
    pts.insert(pts.end(), right.begin(), right.end());
    pts.push_back({cx, o.chinY - 0.5});
    for (auto it = right.rbegin(); it != right.rend(); ++it)
        pts.push_back({2 * cx - it->x(), it->y()});
    return smoothClosed(pts);
}

QPainterPath earPath(const Outline& o, bool left) {
    const double s = left ? -1 : 1, cx = geo::kCentreX;
    const double base = cx + s * (halfWidthAt(o.pr, 218) - 6);
    std::vector<QPointF> pts = {{base, 192},          {base + s * 14, 188}, {base + s * 19, 204},
                                {base + s * 16, 230}, {base + s * 11, 250}, {base + s * 5, 260},
                                {base - s * 3, 250}};
    return smoothClosed(pts);
}

QPainterPath neckPath(const Outline& o) {
    const double cx = geo::kCentreX, n = o.neck;
    QPainterPath p;
    p.moveTo(cx - n, o.jawY - 10);
    p.lineTo(cx + n, o.jawY - 10);
    p.cubicTo(cx + n - 2, 340, cx + n + 4, 362, cx + n + 30, 378);
    p.cubicTo(cx + n + 60, 392, cx + 130, 396, cx + 140, 410);
    p.lineTo(cx + 140, 470);
    p.lineTo(cx - 140, 470);
    p.lineTo(cx - 140, 410);
    p.cubicTo(cx - 130, 396, cx - n - 60, 392, cx - n - 30, 378);
    p.cubicTo(cx - n - 4, 362, cx - n + 2, 340, cx - n, o.jawY - 10);
    p.closeSubpath();
    return p;
}

void paintNeck(QImage& img, const Outline& o, const QColor& skin, const Look& look) {
    const QPainterPath neck = neckPath(o);
    {
        Pen pen(img);
        pen.p.fillPath(neck, shade(skin, 0.93));
    }
    const QColor dark = QColor(90, 50, 35);
    // the jaw's shadow on the neck, and the neck's sides turning away
    softEllipse(img, {geo::kCentreX, o.chinY - 4}, o.jaw * 0.85, 26, withAlpha(dark, 95), 9, neck);
    for (int s : {-1, 1}) {
        QPainterPath side;
        side.moveTo(geo::kCentreX + s * o.neck, o.jawY);
        side.lineTo(geo::kCentreX + s * (o.neck + 2), 372);
        softStroke(img, side, withAlpha(dark, 60), 10, 6, neck);
        // collarbones
        QPainterPath bone;
        bone.moveTo(geo::kCentreX + s * 12, 398);
        bone.cubicTo(geo::kCentreX + s * 40, 392, geo::kCentreX + s * 70, 394,
                     geo::kCentreX + s * 100, 392);
        softStroke(img, bone, withAlpha(dark, 45), 3, 2.2, neck);
        softStroke(img, bone.translated(0, -4), withAlpha(QColor(255, 240, 225), 40), 3, 2, neck);
    }
    // the pit between the collarbones, and the neck's front tendons when thin or old
    softEllipse(img, {geo::kCentreX, 392}, 9, 6, withAlpha(dark, 50), 3, neck);
    if (look.age == 2 || o.neck < 36) {
        for (int s : {-1, 1}) {
            QPainterPath t;
            t.moveTo(geo::kCentreX + s * (o.neck - 6), o.chinY);
            t.lineTo(geo::kCentreX + s * 10, 388);
            softStroke(img, t, withAlpha(dark, look.age == 2 ? 55 : 30), 2, 1.6, neck);
        }
    }
}

void paintEar(QImage& img, const Outline& o, const QColor& skin, bool left) {
    const QPainterPath ear = earPath(o, left);
    {
        Pen pen(img);
        pen.p.fillPath(ear, mix(skin, QColor(214, 140, 120), 0.25));
        pen.p.setPen(QPen(withAlpha(QColor(110, 60, 45), 150), 1.1));
        pen.p.drawPath(ear);
    }
    const double s = left ? -1 : 1, base = geo::kCentreX + s * (halfWidthAt(o.pr, 218) - 6);
    // the rim's inner fold and the bowl's shadow
    QPainterPath helix;
    helix.moveTo(base + s * 4, 196);
    helix.cubicTo(base + s * 14, 193, base + s * 16, 214, base + s * 12, 232);
    softStroke(img, helix, withAlpha(QColor(100, 50, 40), 130), 2, 1.2, ear);
    softEllipse(img, {base + s * 8, 222}, 4, 10, withAlpha(QColor(100, 50, 40), 110), 2.5, ear);
}

void paintWrinkles(QImage& img, const Outline& o, const Look& look, Rng& rng,
                   const QPainterPath& head) {
    const QColor line(95, 55, 40);
    const double cx = geo::kCentreX;
    // a woman's skin shows its lines more softly
    const int strength =
        int((look.age == 2 ? 85 : 45) * (look.woman ? (look.age == 2 ? 0.8 : 0.6) : 1.0));
    // forehead lines
    const int rows = look.age == 2 ? 3 : 1;
    for (int i = 0; i < rows; ++i) {
        const double y = 124 + i * 9 + rng.range(-1.5, 1.5);
        QPainterPath l;
        l.moveTo(cx - o.forehead * 0.6, y + 3);
        l.cubicTo(cx - 20, y - 3, cx + 20, y - 3, cx + o.forehead * 0.6, y + 3);
        softStroke(img, l, withAlpha(line, strength), 1.4, 1.0, head);
        softStroke(img, l.translated(0, 2), withAlpha(QColor(255, 235, 220), strength / 2), 1.5,
                   1.2, head);
    }
    // the fold from the nose's wing to the mouth's corner
    for (int s : {-1, 1}) {
        QPainterPath fold;
        fold.moveTo(cx + s * 24, 250);
        fold.cubicTo(cx + s * 36, 266, cx + s * 38, 286, cx + s * 33, 304);
        // faint in middle age, deep when old
        const int foldAlpha = look.age == 2 ? strength + 10 : (look.woman ? 22 : 32);
        softStroke(img, fold, withAlpha(line, foldAlpha), look.age == 2 ? 2.4 : 1.4, 1.4, head);
        softStroke(img, fold.translated(s * 4, 0), withAlpha(QColor(255, 235, 220), strength / 2),
                   3, 2.5, head);
        // crow's feet
        for (int k = 0; k < (look.age == 2 ? 3 : 1); ++k) {
            QPainterPath c;
            const double y = 200 + k * 6;
            c.moveTo(cx + s * 70, y);
            c.lineTo(cx + s * 82, y - 3 + k * 4);
            softStroke(img, c, withAlpha(line, strength - 10), 1.1, 0.8, head);
        }
        if (look.age == 2) {
            // jowls and the lines from the mouth's corners down
            QPainterPath j;
            j.moveTo(cx + s * 32, 306);
            j.cubicTo(cx + s * 36, 318, cx + s * 40, 326, cx + s * 46, 332);
            softStroke(img, j, withAlpha(line, 70), 2, 1.6, head);
            softEllipse(img, {cx + s * (o.jaw - 6), o.jawY + 10}, 18, 12,
                        withAlpha(QColor(120, 70, 50), 45), 8, head);
            // the hollow under the cheekbone, and under-eye folds
            softEllipse(img, {cx + s * 58, 236}, 10, 22, withAlpha(line, 35), 8, head, s * 20);
            QPainterPath bag;
            bag.moveTo(cx + s * 20, 222);
            bag.cubicTo(cx + s * 30, 232, cx + s * 50, 232, cx + s * 62, 222);
            softStroke(img, bag, withAlpha(line, 55), 1.4, 1.2, head);
        }
    }
    if (look.age == 2) {
        // a few age spots
        for (int i = 0; i < 5; ++i)
            softEllipse(img, {cx + rng.range(-60, 60), rng.range(110, 170)}, rng.range(1.5, 3),
                        rng.range(1.5, 3), withAlpha(QColor(140, 90, 60), 60), 1.2, head);
    }
}

} // namespace

QImage paintFace(const Look& look) {
    Rng rng(look.seed);
    const Outline o = outlineFor(look.shape, look.woman, rng);
    const QColor skin = skinFor(look, rng);
    QImage img = newLayer(geo::kFaceSize.width(), geo::kFaceSize.height());
    // Draw in canvas coordinates: shift every path by the anchor.
    const QPointF a = geo::kFaceAnchor;
    QImage full = newLayer(380, 480);
    const double cx = geo::kCentreX;

    paintNeck(full, o, skin, look);
    paintEar(full, o, skin, true);
    paintEar(full, o, skin, false);

    const QPainterPath head = headPath(o);
    {
        Pen pen(full);
        QRadialGradient g(QPointF(cx - 8, 180), 150);
        g.setColorAt(0, shade(skin, 1.06));
        g.setColorAt(0.55, skin);
        g.setColorAt(1, shade(skin, 0.86));
        pen.p.fillPath(head, g);
    }
    const QColor shadow(110, 60, 40);
    const QColor light(255, 240, 225);
    // the head turning away at its edges
    softStroke(full, head, withAlpha(shadow, 110), 26, 11, head);
    // forehead and cheekbone light, temples in shade
    softEllipse(full, {cx - 6, 128}, 48, 24, withAlpha(light, 70), 14, head);
    for (int s : {-1, 1}) {
        softEllipse(full, {cx + s * 50, 232}, 24, 13, withAlpha(light, 55), 9, head, s * -15);
        softEllipse(full, {cx + s * (o.temple - 6), 160}, 12, 28, withAlpha(shadow, 45), 10, head);
        // eye sockets: deepest under the brow ridge and beside the bridge
        const double ex = s < 0 ? geo::kLeftEyeX : geo::kRightEyeX;
        softEllipse(full, {ex, geo::kEyeY - 4}, 28, 17, withAlpha(shadow, 70 + 18 * look.age), 8,
                    head);
        softEllipse(full, {cx + s * 17, geo::kEyeY - 2}, 8, 14, withAlpha(shadow, 45), 6, head);
        // below the cheekbone
        const int hollow = look.shape == 's' ? 70 : (look.shape == 'p' ? 10 : 30);
        softEllipse(full, {cx + s * (o.cheek - 22), 268}, 14, 26, withAlpha(shadow, hollow), 10,
                    head, s * 12);
    }
    // brow ridge catches the light
    softEllipse(full, {cx, 170}, 70, 8, withAlpha(light, 40), 6, head);
    // chin light and the jaw's underside
    softEllipse(full, {cx, o.chinY - 20}, o.chinHalf + 12, 12, withAlpha(light, 55), 7, head);
    if (look.shape == 'p') {
        // the second chin
        QPainterPath dc;
        dc.moveTo(cx - o.jaw * 0.6, o.chinY - 4);
        dc.cubicTo(cx - 20, o.chinY + 12, cx + 20, o.chinY + 12, cx + o.jaw * 0.6, o.chinY - 4);
        softStroke(full, dc, withAlpha(shadow, 70), 3, 2.5);
    }
    if (look.woman && look.age < 2)
        for (int s : {-1, 1})
            softEllipse(full, {cx + s * 52, 246}, 20, 12, withAlpha(QColor(235, 120, 120), 40), 10,
                        head);
    if (look.age > 0)
        paintWrinkles(full, o, look, rng, head);
    // fine skin texture
    {
        QImage grain = newLayer(380, 480);
        Pen pen(grain);
        pen.p.setPen(Qt::NoPen);
        for (int i = 0; i < 2500; ++i) {
            const bool dark = rng.uni() < 0.5;
            pen.p.setBrush(withAlpha(dark ? shadow : light, 9));
            pen.p.drawEllipse(QPointF(rng.range(90, 290), rng.range(70, 360)), 1.2, 1.2);
        }
        pen.p.end();
        QImage mask = newLayer(380, 480);
        {
            Pen m(mask);
            m.p.fillPath(head, Qt::white);
        }
        maskAlpha(grain, mask);
        QPainter p(&full);
        p.drawImage(0, 0, grain);
    }
    // a firm contour for the sketch look
    {
        Pen pen(full);
        pen.p.setPen(QPen(withAlpha(QColor(105, 60, 45), 150), 1.3));
        QPainterPath lower;
        pen.p.setClipRect(QRectF(0, 150, 380, 330));
        pen.p.drawPath(head);
    }
    Pen out(img);
    out.p.drawImage(QPointF(0, 0), full, QRectF(a, QSizeF(geo::kFaceSize)));
    return img;
}

} // namespace kmlib
