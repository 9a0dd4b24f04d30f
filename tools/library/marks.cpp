// Decoration marks (wrinkles, spots, moles, scars, other features) as pairs: the colour image
// N.mmp carries the mark's colours with their coverage, the alpha template Np.mmp how opaque
// the mark makes the decoration layer (white where it covers). Also the partial-clear pair,
// the background-and-hair overlay, the airbrush dabs and the tool cursors.
#include "marks.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <functional>

#include "compose/feature_image.h"
#include "paint.h"
#include "platform/bmp.h"

namespace kmlib {
namespace {

// Dark crease colour: wrinkle lines and creases are stroked in it, each paired with a kLight
// stroke offset beside it so the fold reads as a groove with a lit edge.
const QColor kLine(105, 58, 42);
const QColor kLight(255, 236, 222);

using Draw = std::function<void(QImage&, Rng&)>;

// Canvas size for one mark and the routine that paints it; writeMarks makes a w by h layer, hands
// it to draw with a freshly seeded Rng, and writes the pair.
struct Mark {
    int w, h;
    Draw draw;
};

// Paints count near-parallel curves centred on the image, rotated by angle degrees, each bowed by
// curve and randomly shortened to 80–100% of len.
void wrinkleLines(QImage& img, Rng& rng, int count, double len, double angle, double spacing,
                  double curve) {
    const QPointF c(img.width() / 2.0, img.height() / 2.0);
    for (int i = 0; i < count; ++i) {
        // Offsets are symmetric about the centre: count 3 with spacing 9 gives -9, 0 and 9; count
        // 2 with spacing 6 gives -3 and 3.
        const double off = (i - (count - 1) / 2.0) * spacing;
        QPainterPath l;
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(angle);
        const double L = len * rng.range(0.8, 1.0);
        l.moveTo(t.map(QPointF(-L / 2, off)));
        // The control point sits curve (±1 jitter) off the line, so the curve's middle bows about
        // half that; a negative curve bows the other way.
        l.quadTo(t.map(QPointF(0, off - curve + rng.range(-1, 1))), t.map(QPointF(L / 2, off)));
        softStroke(img, l, withAlpha(kLine, 170), 1.4, 0.8);
        // The light stroke is shifted 1.8 px down in image space, after rotation, so the highlight
        // always falls below the line whatever the angle.
        softStroke(img, l.translated(0, 1.8), withAlpha(kLight, 80), 1.6, 1.0);
    }
}

// Scatters count soft dots over a disc of radius spread around the centre; taking the square root
// of the uniform draw spreads them evenly over the area instead of bunching them at the middle.
void dots(QImage& img, Rng& rng, int count, double rMin, double rMax, const QColor& c,
          double spread) {
    const QPointF centre(img.width() / 2.0, img.height() / 2.0);
    for (int i = 0; i < count; ++i) {
        const double a = rng.range(0, 6.2832), d = std::sqrt(rng.uni()) * spread;
        const double r = rng.range(rMin, rMax);
        // The vertical radius is 0.8–1.1 times the horizontal, so dots come out slightly oval,
        // with a softness of 0.35 of their size.
        softEllipse(img, centre + QPointF(std::cos(a) * d, std::sin(a) * d), r,
                    r * rng.range(0.8, 1.1), c, r * 0.35);
    }
}

// Each spot has three layers: a faint halo at 1.8 times the radius, an opaque core, and a small
// highlight up and to the left. A spread of 0 stacks every spot on the centre.
void acne(QImage& img, Rng& rng, int count, double spread) {
    const QPointF centre(img.width() / 2.0, img.height() / 2.0);
    for (int i = 0; i < count; ++i) {
        const double a = rng.range(0, 6.2832), d = std::sqrt(rng.uni()) * spread;
        const QPointF p = centre + QPointF(std::cos(a) * d, std::sin(a) * d);
        const double r = rng.range(2, 3.5);
        softEllipse(img, p, r * 1.8, r * 1.8, QColor(200, 80, 70, 110), r);
        softEllipse(img, p, r, r, QColor(190, 70, 60, 220), 0.8);
        softEllipse(img, p + QPointF(-0.6, -0.8), r * 0.35, r * 0.35, QColor(255, 230, 200, 200),
                    0.4);
    }
}

// Blob from nine points evenly spaced around the centre, each at 60–100% of scale and squashed to
// 0.85 vertically; scale 8 gives radii of 4.8 to 8 px.
void patch(QImage& img, Rng& rng, const QColor& c, double scale) {
    const QPointF centre(img.width() / 2.0, img.height() / 2.0);
    std::vector<QPointF> pts;
    for (int i = 0; i < 9; ++i) {
        const double a = i * 6.2832 / 9, r = scale * rng.range(0.6, 1.0);
        pts.push_back(centre + QPointF(std::cos(a) * r, std::sin(a) * r * 0.85));
    }
    softFill(img, smoothClosed(pts), c, 1.5);
}

// Length and angle come only from kind: kind 0 gives -90°, 1 gives -53°, 2 gives -16°, 3 gives
// 21°; only the two inner control points are random.
void scar(QImage& img, Rng& rng, int kind) {
    const double L = 30 + kind * 3.5;
    const double a = (kind * 37) % 180 - 90;
    QTransform t;
    // Drawn about a fixed (40, 40), which is the centre of the 80×80 canvas the scar marks use.
    t.translate(40, 40);
    t.rotate(a);
    QPainterPath p;
    p.moveTo(t.map(QPointF(-L, 0)));
    p.cubicTo(t.map(QPointF(-L / 3, rng.range(-6, 6))), t.map(QPointF(L / 3, rng.range(-6, 6))),
              t.map(QPointF(L, 0)));
    // Three passes: a wide reddish body, a thin pale centre line, then a faint dark edge 2.5 px
    // below.
    softStroke(img, p, QColor(200, 120, 110, 200), 4.5, 1.2);
    softStroke(img, p, QColor(240, 190, 180, 200), 1.6, 0.6);
    softStroke(img, p.translated(0, 2.5), withAlpha(kLine, 90), 1.2, 0.8);
    // Kinds 0, 3, 6 and 9 get seven stitches, at eighths 1 to 7 along the path.
    if (kind % 3 == 0) // stitch marks
        for (int i = 1; i < 8; ++i) {
            const QPointF at = p.pointAtPercent(i / 8.0);
            // Qt gives the path's angle in degrees counter-clockwise; adding 90 turns it to the
            // perpendicular, and the sine is negated below because image y runs downward.
            const double ang = (p.angleAtPercent(i / 8.0) + 90) * 3.14159 / 180;
            // Half-length 5 px, so each stitch is 10 px across the scar.
            const QPointF d(std::cos(ang) * 5, -std::sin(ang) * 5);
            QPainterPath s;
            s.moveTo(at - d);
            s.lineTo(at + d);
            softStroke(img, s, QColor(170, 90, 85, 190), 1.3, 0.5);
        }
}

// s mirrors every x offset about x = 30, so left and right ears are exact reflections; big only
// lengthens the ear from 74 to 88 px.
void ear(QImage& img, bool left, bool big) {
    // an ear standing out from the head, to be stamped over the face's own ear
    const double s = left ? -1 : 1, cx = 30;
    const double h = big ? 88 : 74;
    std::vector<QPointF> pts = {{cx - s * 8, 8},        {cx + s * 14, 4}, {cx + s * 26, 26},
                                {cx + s * 22, h * 0.6}, {cx + s * 10, h}, {cx - s * 6, h - 4},
                                {cx - s * 12, h * 0.5}};
    const QPainterPath e = smoothClosed(pts);
    {
        Pen pen(img);
        pen.p.fillPath(e, QColor(226, 170, 145));
        pen.p.setPen(QPen(QColor(110, 60, 45, 170), 1.2));
        pen.p.drawPath(e);
    }
    QPainterPath helix;
    helix.moveTo(cx - s * 2, 14);
    helix.cubicTo(cx + s * 16, 10, cx + s * 20, 34, cx + s * 12, h * 0.6);
    // Passing e clips the helix and the inner shadow to the ear outline.
    softStroke(img, helix, QColor(100, 50, 40, 140), 2.2, 1.2, e);
    softEllipse(img, {cx + s * 6, h * 0.45}, 5, 12, QColor(100, 50, 40, 120), 3, e);
}

// The position in the returned list becomes the file number, so reordering renumbers the files; an
// unknown group gives an empty list and writes nothing.
std::vector<Mark> groupMarks(const std::string& group) {
    std::vector<Mark> m;
    if (group == "zouwen") {
        m.push_back({170, 70, [](QImage& i, Rng& r) { wrinkleLines(i, r, 3, 150, 0, 9, 6); }});
        m.push_back({50, 36, [](QImage& i, Rng& r) { wrinkleLines(i, r, 3, 22, -15, 5, 2); }});
        m.push_back({50, 36, [](QImage& i, Rng& r) { wrinkleLines(i, r, 3, 22, 15, 5, -2); }});
        m.push_back({84, 60, [](QImage& i, Rng& r) { wrinkleLines(i, r, 2, 34, 90, 8, 2); }});
        m.push_back({90, 64, [](QImage& i, Rng& r) { wrinkleLines(i, r, 2, 50, 8, 6, -5); }});
        m.push_back({90, 64, [](QImage& i, Rng& r) { wrinkleLines(i, r, 2, 50, -8, 6, -5); }});
        m.push_back({64, 38, [](QImage& i, Rng& r) { wrinkleLines(i, r, 2, 52, 0, 6, -7); }});
        // k continues the numbering after the seven entries above, so k equals the file index: 7
        // and 11 slope at 70° and bow one way, 8 and 10 at 110° and bow the other, 10 and 11 have
        // two lines, and 9 is a small flat set.
        for (int k : {7, 8, 9, 10, 11}) {
            if (k == 9)
                m.push_back(
                    {58, 44, [](QImage& i, Rng& r) { wrinkleLines(i, r, 3, 24, 0, 5, 1); }});
            else
                m.push_back({80, 98, [k](QImage& i, Rng& r) {
                                 wrinkleLines(i, r, k >= 10 ? 2 : 1, 80, (k % 2 ? 70 : 110), 6,
                                              (k % 2 ? 8 : -8));
                             }});
        }
    } else if (group == "seban") {
        m.push_back({20, 20, [](QImage& i, Rng& r) { acne(i, r, 1, 0); }});
        m.push_back({90, 90, [](QImage& i, Rng& r) { acne(i, r, 7, 38); }});
        m.push_back({100, 100, [](QImage& i, Rng& r) { acne(i, r, 18, 45); }});
        m.push_back({40, 40, [](QImage& i, Rng& r) {
                         dots(i, r, 8, 1, 1.8, QColor(150, 95, 60, 150), 17);
                     }});
        m.push_back({40, 40, [](QImage& i, Rng& r) {
                         dots(i, r, 16, 1, 1.8, QColor(150, 95, 60, 150), 17);
                     }});
        m.push_back({80, 80, [](QImage& i, Rng& r) {
                         dots(i, r, 60, 1, 2, QColor(150, 95, 60, 150), 36);
                     }});
        // Indices 6–11: patches growing in opacity from 70 to 145 and in scale from 8 to 20.5.
        for (int k = 0; k < 6; ++k)
            m.push_back({50, 50, [k](QImage& i, Rng& r) {
                             patch(i, r, QColor(140, 90, 60, 70 + 15 * k), 8 + 2.5 * k);
                         }});
    } else if (group == "heizhi") {
        for (int k = 0; k < 6; ++k)
            m.push_back(
                {50, 30, [k](QImage& i, Rng&) {
                     const double r = 1.8 + (k % 3) * 1.4;
                     const QColor c = k < 3 ? QColor(110, 70, 50, 230) : QColor(35, 25, 22, 245);
                     softEllipse(i, {25, 15}, r, r * 0.9, c, 0.7);
                     softEllipse(i, {24.3, 14.3}, r * 0.3, r * 0.3, QColor(255, 255, 255, 70), 0.4);
                 }});
        // Indices 6–11 alternate reddish and brown patches, scale 10 to 22.5.
        for (int k = 0; k < 6; ++k)
            m.push_back({50, 50, [k](QImage& i, Rng& r) {
                             patch(i, r,
                                   k % 2 ? QColor(170, 70, 80, 120) : QColor(110, 70, 50, 130),
                                   10 + 2.5 * k);
                         }});
    } else if (group == "baheng") {
        for (int k = 0; k < 10; ++k)
            m.push_back({80, 80, [k](QImage& i, Rng& r) { scar(i, r, k); }});
        // Indices 10 and 11 are one crease and its mirror image; index 12 of this folder is
        // written separately by writeMarks.
        for (int s : {-1, 1})
            m.push_back({50, 50, [s](QImage& i, Rng&) {
                             QPainterPath d;
                             d.moveTo(25 - s * 3, 17);
                             d.quadTo(25 + s * 4, 25, 25 - s * 2, 33);
                             softStroke(i, d, withAlpha(kLine, 130), 2.2, 1.5);
                             softStroke(i, d.translated(s * 2.5, 0), withAlpha(kLight, 70), 2, 1.5);
                         }});
    } else if (group == "qita") {
        for (int k = 0; k < 3; ++k)
            m.push_back({80, 66, [k](QImage& i, Rng& r) {
                             softEllipse(i, {40, 36}, 16 + 4 * k, 13 + 3 * k,
                                         QColor(205, 80, 80, 80 + 35 * k), 5);
                             dots(i, r, 6 + 6 * k, 0.8, 1.6, QColor(190, 60, 60, 140), 14 + 3 * k);
                         }});
        // Indices 3–6: small left, small right, big left, big right.
        m.push_back({60, 100, [](QImage& i, Rng&) { ear(i, true, false); }});
        m.push_back({60, 100, [](QImage& i, Rng&) { ear(i, false, false); }});
        m.push_back({60, 100, [](QImage& i, Rng&) { ear(i, true, true); }});
        m.push_back({60, 100, [](QImage& i, Rng&) { ear(i, false, true); }});
        // Indices 7–8: dark speckles with light ones over them; 9–11 are pale patches of scale 8,
        // 14 and 20.
        for (int k = 0; k < 2; ++k)
            m.push_back({40, 40, [k](QImage& i, Rng& r) {
                             dots(i, r, 70 + 40 * k, 0.5, 1.1, QColor(120, 70, 50, 90), 18);
                             dots(i, r, 40, 0.5, 1.0, QColor(255, 235, 220, 90), 18);
                         }});
        for (int k = 0; k < 3; ++k)
            m.push_back({50, 50, [k](QImage& i, Rng& r) {
                             patch(i, r, QColor(250, 232, 222, 230), 8 + 6 * k);
                         }});
    }
    return m;
}

// The template: white where the mark covers, with the colour image's coverage.
QImage templateOf(const QImage& colour) {
    QImage t = colour.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < t.height(); ++y) {
        auto* p = reinterpret_cast<std::uint32_t*>(t.scanLine(y));
        for (int x = 0; x < t.width(); ++x)
            p[x] = (p[x] & 0xFF000000u) | 0x00FFFFFFu;
    }
    return t;
}

// Writes N.mmp then Np.mmp into folder, which must end with a slash; if the colour image fails the
// template is not attempted and that failure is returned.
km::Status writePair(const std::string& folder, const std::string& n, const QImage& colour,
                     const QImage& tmpl) {
    km::Status st = km::writeFeatureImage(folder + n + ".mmp", toRaster(colour));
    if (st.ok())
        st = km::writeFeatureImage(folder + n + "p.mmp", toRaster(tmpl));
    return st;
}

// Tool cursors, 32 x 32 icons with a dark outline so they show on light and dark skin.
km::Status writeCursors(const std::string& root) {
    struct Cursor {
        const char* name;
        std::function<void(QPainter&)> draw;
    };
    // Each drawing only sets a brush; the dark 1.4 px pen set before the call outlines every
    // shape.
    const Cursor cursors[] = {
        {"hb",
         [](QPainter& p) { // brush: a pencil
             QPolygonF b({{4, 28}, {8, 20}, {24, 4}, {28, 8}, {12, 24}});
             p.setBrush(QColor(240, 200, 90));
             p.drawPolygon(b);
         }},
        {"pq",
         [](QPainter& p) { // airbrush: a spray of dots
             p.setBrush(QColor(90, 90, 90));
             // x and y use different angle steps (0.9 and 1.7 rad), so the dots scatter within 9
             // px of the centre instead of lying on a ring.
             for (int i = 0; i < 14; ++i)
                 p.drawEllipse(QPointF(16 + 9 * std::cos(i * 0.9), 16 + 9 * std::sin(i * 1.7)), 1.5,
                               1.5);
         }},
        {"mh",
         [](QPainter& p) { // soften: a soft drop
             p.setBrush(QColor(150, 190, 230, 200));
             p.drawEllipse(QPointF(16, 18), 9, 9);
         }},
        {"fz",
         [](QPainter& p) { // clone and placing a mark: a stamp
             p.setBrush(QColor(170, 120, 80));
             p.drawRect(QRectF(12, 4, 8, 14));
             p.drawRect(QRectF(6, 18, 20, 6));
         }},
        {"tm",
         [](QPainter& p) { // deform: a pushing arrow
             p.setBrush(QColor(120, 170, 110));
             p.drawPolygon(
                 QPolygonF({{4, 16}, {16, 6}, {16, 12}, {28, 12}, {28, 20}, {16, 20}, {16, 26}}));
         }},
        {"xp",
         [](QPainter& p) { // eraser
             p.setBrush(QColor(235, 140, 150));
             p.drawPolygon(QPolygonF({{6, 22}, {18, 8}, {28, 16}, {16, 28}}));
         }},
    };
    // Returns at the first cursor that fails to save, leaving the later ones unwritten.
    for (const Cursor& c : cursors) {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        {
            // The painter is scoped so it has finished with the image before save reads it.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(20, 20, 20), 1.4));
            c.draw(p);
        }
        const std::string path = root + "/ziyuan/" + c.name + ".ico";
        // QImage::save returns false if the file cannot be written or the ICO format is
        // unavailable.
        if (!img.save(QString::fromStdString(path), "ICO"))
            return km::Status::failure("无法写入光标文件 " + path);
    }
    return km::Status::success();
}

} // namespace

// Writes every group's mark pairs, then the extra pairs, dabs and cursors, stopping at the first
// failure; cursors are written only if everything before them succeeded.
km::Status writeMarks(const std::string& root) {
    for (const char* group : {"zouwen", "seban", "heizhi", "baheng", "qita"}) {
        const std::vector<Mark> marks = groupMarks(group);
        for (std::size_t k = 0; k < marks.size(); ++k) {
            // Each mark is seeded from its group name and index, such as "seban3", so its random
            // details repeat from run to run and do not shift when other marks change.
            Rng rng(seedOf(std::string(group) + std::to_string(k)));
            QImage img = newLayer(marks[k].w, marks[k].h);
            marks[k].draw(img, rng);
            const km::Status st =
                writePair(root + "/" + group + "/", std::to_string(k), img, templateOf(img));
            if (!st.ok())
                return st;
        }
    }
    // partial clear: the layer's empty colour, and a template that takes its opacity to 0
    {
        // The template is drawn here rather than taken from templateOf, which would make it white;
        // black is what this pair needs.
        QImage colour = newLayer(50, 50), tmpl = newLayer(50, 50);
        softEllipse(colour, {25, 25}, 20, 20, QColor(255, 192, 128), 2);
        softEllipse(tmpl, {25, 25}, 20, 20, QColor(0, 0, 0), 2);
        // Written as index 12, after the twelve baheng marks numbered 0–11.
        const km::Status st = writePair(root + "/baheng/", "12", colour, tmpl);
        if (!st.ok())
            return st;
    }
    // background-and-hair overlay (plain BMPs of the canvas): the background colours over
    // everything but the face, opaque outside a soft face oval
    {
        QImage rgb(380, 480, QImage::Format_ARGB32);
        for (int y = 0; y < 480; ++y) {
            // the program's background: steel blue (119, 163, 196) at the top to white at row 194
            const double t = std::min(1.0, y / 194.0);
            const QColor c = mix(QColor(119, 163, 196), QColor(255, 255, 255), t);
            for (int x = 0; x < 380; ++x)
                rgb.setPixel(x, y, c.rgba());
        }
        QImage a = newLayer(380, 480);
        a.fill(Qt::white);
        QPainterPath face;
        // The oval spans x 106–274 and y 100–344; softFill with black over the white fill marks it
        // off from the opaque rest of the overlay.
        face.addEllipse(QPointF(190, 222), 84, 122);
        softFill(a, face, QColor(0, 0, 0), 6);
        // File "00" is distinct from the scar pair "0" in the same folder.
        km::Status st = km::writeBmp24(root + "/baheng/00.mmp", toRaster(rgb));
        if (st.ok())
            st = km::writeBmp24(root + "/baheng/00p.mmp",
                                toRaster(a.convertToFormat(QImage::Format_ARGB32)));
        if (!st.ok())
            return st;
    }
    // airbrush dabs 1..15: soft round dabs, the colour replaced by the current one when used
    for (int n = 1; n <= 15; ++n) {
        // Canvas grows by 2 px per step: n = 1 gives an 8 px dab of radius 1.8, n = 15 gives 36 px
        // with radius 13 and softness 6.05.
        const int size = 2 * n + 6;
        QImage dab = newLayer(size, size);
        softEllipse(dab, {size / 2.0, size / 2.0}, n * 0.8 + 1, n * 0.8 + 1, QColor(0, 0, 0, 200),
                    n * 0.35 + 0.8);
        const km::Status st =
            km::writeFeatureImage(root + "/penqiang/" + std::to_string(n) + ".mmp", toRaster(dab));
        if (!st.ok())
            return st;
    }
    // Cursors go last, so a failure in any mark or dab leaves them unwritten.
    return writeCursors(root);
}

} // namespace kmlib
