// Face shapes: the head with ears, neck and upper chest, shaded for depth. The eyes, nose and
// mouth images only add their own shading over this, so the face carries the skin colour,
// the eye sockets, cheekbones, jaw, and the lines that come with age.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometry.h"
#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

// The head's right half as a width profile. Above the temples it is the shared skull of the
// head model; from the temples it widens to the cheekbones (C at height yc), then closes to
// the chin as a superellipse, x = chin + (C - chin) (1 - t^d)^(1/d): a large d gives square
// corners (a broad jaw), a small one a point. d is solved so that the jaw at the mouth's
// height is the type's share of the cheekbone width (real faces: 0.80 to 0.89).
struct Profile {
    double temple, cheek, yc, jawShare, chinFlat, chinY, d;
};

struct Outline {
    Profile pr;
    double forehead, temple, cheek, jaw, jawY, chinHalf, chinY;
    double neck;
};

double lowerCurve(double t, double d) {
    return std::pow(1 - std::pow(std::clamp(t, 0.0, 1.0), d), 1 / d);
}

double halfWidthAt(const Profile& p, double y) {
    if (y <= geo::kTempleY)
        return geo::skullHalfWidth(p.temple, y);
    if (y <= p.yc) { // temples out to the cheekbones, easing in and out
        const double t = (y - geo::kTempleY) / (p.yc - geo::kTempleY);
        return p.temple + (p.cheek - p.temple) * std::sin(t * 3.14159265 / 2);
    }
    const double t = (y - p.yc) / (p.chinY - p.yc);
    return p.chinFlat + (p.cheek - p.chinFlat) * lowerCurve(t, p.d);
}

// The exponent that puts the jaw at the given share of the cheekbone width at the mouth.
double solveJaw(const Profile& p) {
    const double t = (geo::kMouthY - p.yc) / (p.chinY - p.yc);
    const double want = (p.jawShare * p.cheek - p.chinFlat) / (p.cheek - p.chinFlat);
    double lo = 1.05, hi = 12;
    for (int i = 0; i < 40; ++i) { // the curve widens as d grows
        const double mid = (lo + hi) / 2;
        (lowerCurve(t, mid) < want ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// A type's figures: temple, cheekbones, their height, jaw share at the mouth, chin
// half-width, height to width (root of the nose to the chin over the cheekbone width), neck.
struct Type {
    double temple, cheek, yc, jawShare, chinFlat, heightShare, neck;
};

// The assorted builds ('z') draw their figures from these ranges.
Type assorted(double broad, double temple, double yc, double jaw, double chin, double height) {
    return {77 + 6 * temple, 84 + 7 * broad,       206 + 22 * yc, 0.815 + 0.055 * jaw,
            6 + 24 * chin,   0.82 + 0.11 * height, 54 + 6 * broad};
}

Type typeFor(char shape, Rng& rng) {
    // clang-format off
    switch (shape) {
    case 'f': return {82, 88.5, 212, 0.875, 34, 0.84, 58};  // square: broad, straight jaw
    case 'y': return {81, 91, 226, 0.865, 14, 0.80, 57};    // round: wide, short, soft
    case 'c': return {78, 83.5, 210, 0.85, 20, 0.96, 54};   // long
    case 'j': return {81, 86, 208, 0.805, 3, 0.91, 54};     // pointed chin
    case 's': return {77, 83, 212, 0.815, 12, 0.92, 52};    // thin
    case 'p': return {83, 92, 238, 0.88, 30, 0.82, 62};     // fat: widest low, heavy jowls
    case 'v': return {84, 87, 202, 0.805, 6, 0.89, 54};     // wide brow tapering to the chin
    case 'l': return {76, 90, 222, 0.81, 5, 0.89, 55};      // diamond: narrow brow and chin
    case 'z': {                                             // assorted builds
        const double broad = rng.uni(), temple = rng.uni(), yc = rng.uni(), jaw = rng.uni();
        const double chin = rng.uni(), height = rng.uni();
        return assorted(broad, temple, yc, jaw, chin, height);
    }
    default: return {80, 86.5, 215, 0.84, 10, 0.87, 56};    // oval
    }
    // clang-format on
}

// Each variant's own small differences, each in [-1, 1].
struct Jitter {
    double temple, cheek, jaw, height, neck;
};

Outline outlineFor(Type t, bool woman, const Jitter& j) {
    if (woman) { // softer, with a smaller chin and a finer neck
        t.temple -= 1.5;
        t.cheek -= 1;
        t.jawShare -= 0.01;
        t.chinFlat *= 0.55;
        t.heightShare += 0.01;
        t.neck -= 6;
    }
    // every variant a slightly different person, always inside the head model's bounds
    Profile p{};
    p.temple = std::clamp(t.temple + 1.5 * j.temple, geo::kTempleMin, geo::kTempleMax);
    p.cheek = std::clamp(t.cheek + 2 * j.cheek, geo::kCheekMin, geo::kCheekMax);
    p.yc = t.yc;
    // (the measured jaw, taken a little inside the drawn outline, reads about 0.025 narrower)
    p.jawShare = std::clamp(0.865 + (t.jawShare - 0.84) * 0.6 + 0.005 * j.jaw, 0.84, 0.9);
    p.chinFlat = t.chinFlat;
    // the measured face width runs about 1.9 cheekbone half-widths
    p.chinY = geo::kNoseRootY + 7 +
              std::clamp(t.heightShare + 0.02 * j.height, 0.79, 0.96) * 1.9 * p.cheek;
    p.d = solveJaw(p);
    Outline o{};
    o.pr = p;
    o.forehead = halfWidthAt(p, 104);
    o.temple = halfWidthAt(p, 160);
    o.cheek = halfWidthAt(p, 212);
    o.jawY = p.yc + 0.72 * (p.chinY - p.yc);
    o.jaw = halfWidthAt(p, o.jawY);
    o.chinHalf = p.chinFlat + 8;
    o.chinY = p.chinY;
    o.neck = t.neck + 2 * j.neck;
    return o;
}

Outline outlineFor(char shape, bool woman, Rng& rng) {
    const Type t = typeFor(shape, rng);
    const Jitter j{rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1),
                   rng.range(-1, 1)};
    return outlineFor(t, woman, j);
}

// Where the neck starts below the jaw.
double neckTop(const Outline& o) {
    return o.jawY - 10;
}

// Every outline the library can draw for one sex: each type with its variants' extremes (and
// the assorted builds' extremes).
std::vector<Outline> everyOutline(bool woman) {
    std::vector<Type> types;
    Rng unused(0);
    for (char c : std::string("ofycjspvl"))
        types.push_back(typeFor(c, unused));
    for (int m = 0; m < 64; ++m)
        types.push_back(
            assorted(m & 1, (m >> 1) & 1, (m >> 2) & 1, (m >> 3) & 1, (m >> 4) & 1, (m >> 5) & 1));
    std::vector<Outline> out;
    for (const Type& t : types)
        for (int m = 0; m < 32; ++m) {
            auto e = [m](int bit) { return (m >> bit) & 1 ? 1.0 : -1.0; };
            out.push_back(outlineFor(t, woman, {e(0), e(1), e(2), e(3), e(4)}));
        }
    return out;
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
        const double y = top + (o.pr.yc - top) * (1 - std::pow(1 - i / 14.0, 1.6));
        right.push_back({cx + halfWidthAt(o.pr, y), y});
    }
    for (int i = 1; i <= 18; ++i) { // cheeks, jaw and chin
        const double y = o.pr.yc + (o.chinY - o.pr.yc) * (1 - std::pow(1 - i / 18.0, 1.4)) - 0.01;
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
    // the lobe joins the cheek inside the outline, so no background shows under it
    auto inside = [&](double y, double by) { return cx + s * (halfWidthAt(o.pr, y) - by); };
    std::vector<QPointF> pts = {{base, 192},           {base + s * 14, 188}, {base + s * 19, 204},
                                {base + s * 16, 230},  {base + s * 11, 250}, {base + s * 5, 260},
                                {inside(266, 5), 266}, {inside(240, 8), 240}};
    return smoothClosed(pts);
}

QPainterPath neckPath(const Outline& o) {
    const double cx = geo::kCentreX, n = o.neck;
    QPainterPath p;
    p.moveTo(cx - n, neckTop(o));
    p.lineTo(cx + n, neckTop(o));
    // down the neck's sides, then out along the slope of the shoulders
    p.cubicTo(cx + n, 350, cx + n + 2, 372, cx + n + 22, 386);
    p.cubicTo(cx + n + 48, 398, cx + 126, 402, cx + 140, 416);
    p.lineTo(cx + 140, 470);
    p.lineTo(cx - 140, 470);
    p.lineTo(cx - 140, 416);
    p.cubicTo(cx - 126, 402, cx - n - 48, 398, cx - n - 22, 386);
    p.cubicTo(cx - n - 2, 372, cx - n, 350, cx - n, neckTop(o));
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
    // middle age only hints at the lines that old age shows plainly; a woman's skin shows them
    // more softly
    const int strength =
        int((look.age == 2 ? 85 : 24) * (look.woman ? (look.age == 2 ? 0.8 : 0.6) : 1.0));
    // forehead lines
    const int rows = look.age == 2 ? 3 : (look.woman ? 0 : 1);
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
        const int foldAlpha = look.age == 2 ? strength + 10 : (look.woman ? 10 : 16);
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

double narrowestHead(double y, bool woman) {
    static const std::vector<Outline> all[2] = {everyOutline(false), everyOutline(true)};
    double least = 1e9;
    for (const Outline& o : all[woman ? 1 : 0]) {
        double w = y <= o.chinY ? halfWidthAt(o.pr, y) : 0;
        if (y >= neckTop(o))
            w = std::max(w, o.neck);
        least = std::min(least, w);
    }
    return least;
}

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
    // a firm contour for the sketch look, firmest along the jaw and chin so they survive it
    {
        Pen pen(full);
        pen.p.setPen(QPen(withAlpha(QColor(105, 60, 45), 150), 1.3));
        pen.p.setClipRect(QRectF(0, 150, 380, 100));
        pen.p.drawPath(head);
        pen.p.setPen(QPen(withAlpha(QColor(95, 52, 38), 200), 1.8));
        pen.p.setClipRect(QRectF(0, 250, 380, 230));
        pen.p.drawPath(head);
    }
    Pen out(img);
    out.p.drawImage(QPointF(0, 0), full, QRectF(a, QSizeF(geo::kFaceSize)));
    return img;
}

} // namespace kmlib
