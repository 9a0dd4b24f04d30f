/*
 * Soft-shape painting helpers, colour arithmetic and image conversions used by the feature
 * painters. softFill, softStroke and softEllipse each draw onto a transparent premultiplied layer
 * sized by reach, then hand it to finish. finish blurs the layer with three horizontal and
 * vertical box passes, optionally multiplies it by a clip mask, and draws it over the destination.
 * Rng and seedOf give reproducible randomness from text. The Catmull-Rom helpers turn point lists
 * into cubic Bezier paths. The pixel loops here (boxPass, maskAlpha, fadeEdges) read and write raw
 * 32-bit premultiplied pixels in place.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kmlib {

std::uint64_t Rng::next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
double Rng::uni() {
    // The top 53 bits of next() are divided by 2^53, so the result is a multiple of 2^-53 in [0,
    // 1) and never reaches 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}
double Rng::range(double a, double b) {
    return a + (b - a) * uni();
}
int Rng::below(int n) {
    // A non-positive n yields 0 rather than dividing by zero.
    return n <= 0 ? 0 : int(next() % std::uint64_t(n));
}
double Rng::gauss() {
    double s = 0;
    for (int i = 0; i < 6; ++i)
        s += uni();
    // Each uniform has mean 1/2 and variance 1/12. Six of them sum to mean 3 and variance 1/2, so
    // centring and scaling by sqrt(2) gives mean 0 and variance 1. The result is bounded to about
    // ±4.24, unlike a true normal.
    return (s - 3.0) * std::sqrt(2.0); // variance 6/12 x 2 = 1
}

std::uint64_t seedOf(std::string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

QImage newLayer(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

namespace {

// One box pass of half-width b along rows (or columns when vertical), on premultiplied
// channels: out = sum(in[i-b..i+b]) / (2b+1), edges clamped.
void boxPass(QImage& img, int b, bool vertical) {
    // Only a slice of the image is read or written per pass: a row when horizontal, a column when
    // vertical.
    const int w = img.width(), h = img.height();
    const int lines = vertical ? w : h, len = vertical ? h : w;
    const int stride = img.bytesPerLine() / 4;
    std::uint32_t* base = reinterpret_cast<std::uint32_t*>(img.bits());
    std::vector<std::uint32_t> buf(static_cast<std::size_t>(len));
    const int step = vertical ? stride : 1;
    const int div = 2 * b + 1;
    for (int l = 0; l < lines; ++l) {
        // For columns the first pixel is l and consecutive pixels are one stride apart. For rows
        // the line starts at l times stride.
        std::uint32_t* p = vertical ? base + l : base + std::size_t(l) * std::size_t(stride);
        for (int i = 0; i < len; ++i)
            buf[std::size_t(i)] = p[std::size_t(i) * std::size_t(step)];
        int s[4] = {0, 0, 0, 0};
        auto add = [&](std::uint32_t px, int sign) {
            for (int c = 0; c < 4; ++c)
                s[c] += sign * int((px >> (8 * c)) & 0xFF);
        };
        // Seeds the window for pixel 0 with clamped indices, so pixels beyond an edge repeat the
        // edge pixel. For example, b = 1 and values 0, 3, 6 give 0 + 0 + 3 = 3.
        for (int i = -b; i <= b; ++i)
            add(buf[std::size_t(std::clamp(i, 0, len - 1))], 1);
        for (int i = 0; i < len; ++i) {
            std::uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |= std::uint32_t((s[c] + div / 2) / div) << (8 * c);
            p[std::size_t(i) * std::size_t(step)] = out;
            // Slides the window by one pixel: it adds the pixel entering at i+b+1 and removes the
            // one leaving at i-b, both clamped, so each pixel costs a constant amount regardless
            // of b.
            add(buf[std::size_t(std::clamp(i + b + 1, 0, len - 1))], 1);
            add(buf[std::size_t(std::clamp(i - b, 0, len - 1))], -1);
        }
    }
}

// The part of dst that a blurred shape can reach: its bounds grown by three radii.
QRect reach(const QRectF& bounds, double blurRadius, QSize size) {
    // Three radii cover where a Gaussian of that radius still has visible weight, plus two pixels
    // for antialiasing. For example, radius 4 gives a 14 pixel margin. The result is cut to the
    // destination, so a shape entirely off-canvas gives an empty rect.
    const double m = 3 * blurRadius + 2;
    return bounds.adjusted(-m, -m, m, m).toAlignedRect().intersected(QRect(QPoint(0, 0), size));
}

// Blur the layer (which covers box of dst), limit it to clip, draw it over dst.
void finish(QImage& dst, QImage& layer, const QRect& box, double blurRadius,
            const QPainterPath& clip) {
    // Blurring comes before clipping, so the clip edge stays sharp while the shape's own edges
    // soften.
    blur(layer, blurRadius);
    if (!clip.isEmpty()) {
        QImage m = newLayer(box.width(), box.height());
        Pen pen(m);
        // The clip is in destination coordinates. Shifting by the box origin lines it up with the
        // layer's pixels.
        pen.p.translate(-box.topLeft());
        pen.p.fillPath(clip, Qt::white);
        // The painter must be ended before maskAlpha reads m, because pen stays in scope until the
        // end of the block.
        pen.p.end();
        maskAlpha(layer, m);
    }
    QPainter p(&dst);
    p.drawImage(box.topLeft(), layer);
}

} // namespace

void blur(QImage& img, double radius) {
    // Below half a pixel the blur is skipped, as the smallest box (b = 1) would already soften far
    // more.
    if (radius < 0.5)
        return;
    // Three passes of width 2b+1 give a variance of 3 x ((2b+1)^2 - 1) / 12.
    const int b =
        std::max(1, int(std::lround((std::sqrt(4.0 * radius * radius + 1.0) - 1.0) / 2.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(img, b, false);
        boxPass(img, b, true);
    }
}

void softFill(QImage& dst, const QPainterPath& path, const QColor& c, double blurRadius,
              const QPainterPath& clip) {
    const QRect box = reach(path.boundingRect(), blurRadius, dst.size());
    // Nothing of the shape can land on dst, so no layer is allocated.
    if (box.isEmpty())
        return;
    QImage layer = newLayer(box.width(), box.height());
    {
        Pen pen(layer);
        pen.p.translate(-box.topLeft());
        pen.p.fillPath(path, c);
    }
    finish(dst, layer, box, blurRadius, clip);
}

void softStroke(QImage& dst, const QPainterPath& path, const QColor& c, double width,
                double blurRadius, const QPainterPath& clip) {
    // The bounds grow by the full stroke width, more than the half-width that round caps and joins
    // reach, so no stroke pixel falls outside the box.
    const QRectF b = path.boundingRect().adjusted(-width, -width, width, width);
    const QRect box = reach(b, blurRadius, dst.size());
    if (box.isEmpty())
        return;
    QImage layer = newLayer(box.width(), box.height());
    {
        Pen pen(layer);
        pen.p.translate(-box.topLeft());
        pen.p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        pen.p.setBrush(Qt::NoBrush);
        pen.p.drawPath(path);
    }
    finish(dst, layer, box, blurRadius, clip);
}

void softEllipse(QImage& dst, QPointF centre, double rx, double ry, const QColor& c,
                 double blurRadius, const QPainterPath& clip, double angleDeg) {
    QPainterPath e;
    e.addEllipse(QPointF(0, 0), rx, ry);
    // QTransform applies the later rotate to points first, so the ellipse turns about its own
    // centre and is then moved to centre.
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(angleDeg);
    softFill(dst, t.map(e), c, blurRadius, clip);
}

static void catmull(QPainterPath& path, QPointF p0, QPointF p1, QPointF p2, QPointF p3) {
    // Catmull-Rom segment p1 -> p2 as a cubic Bezier.
    path.cubicTo(p1 + (p2 - p0) / 6.0, p2 - (p3 - p1) / 6.0, p2);
}

QPainterPath smoothOpen(const std::vector<QPointF>& pts) {
    QPainterPath path;
    // An empty list gives an empty path. A single point gives only a moveTo.
    if (pts.empty())
        return path;
    path.moveTo(pts[0]);
    const int n = int(pts.size());
    // Clamping the neighbour indices repeats the end points, so the first and last segments take
    // their tangent from their one inner neighbour. Two points give a straight line.
    for (int i = 0; i + 1 < n; ++i)
        catmull(path, pts[std::size_t(std::max(i - 1, 0))], pts[std::size_t(i)],
                pts[std::size_t(i + 1)], pts[std::size_t(std::min(i + 2, n - 1))]);
    return path;
}

QPainterPath smoothClosed(const std::vector<QPointF>& pts) {
    QPainterPath path;
    const int n = int(pts.size());
    // Fewer than three points cannot form a closed loop, so an empty path is returned.
    if (n < 3)
        return path;
    path.moveTo(pts[0]);
    // Indices wrap around, so n points give n segments and the last one ends back at pts[0] with a
    // smooth tangent there.
    for (int i = 0; i < n; ++i)
        catmull(path, pts[std::size_t((i - 1 + n) % n)], pts[std::size_t(i)],
                pts[std::size_t((i + 1) % n)], pts[std::size_t((i + 2) % n)]);
    path.closeSubpath();
    return path;
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // t is not clamped, but every channel is clamped to 0–255. For example, mixing 0 and 255 at t
    // = 0.5 gives lround(127.5) = 128.
    auto m = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()),
                  m(a.alpha(), b.alpha()));
}

QColor withAlpha(const QColor& c, int alpha) {
    QColor r = c;
    r.setAlpha(std::clamp(alpha, 0, 255));
    return r;
}

QColor shade(const QColor& c, double f) {
    // Darkening truncates each colour channel and leaves alpha unchanged.
    if (f <= 1.0)
        return QColor(int(c.red() * f), int(c.green() * f), int(c.blue() * f), c.alpha());
    // Lightening moves toward white by f − 1, capped at fully white. For example, f = 1.25 moves
    // 25% of the way there.
    const double t = std::min(1.0, f - 1.0);
    return mix(c, QColor(255, 255, 255, c.alpha()), t);
}

void maskAlpha(QImage& layer, const QImage& mask) {
    for (int y = 0; y < layer.height(); ++y) {
        auto* d = reinterpret_cast<std::uint32_t*>(layer.scanLine(y));
        const auto* m = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const std::uint32_t a = m[x] >> 24;
            // An opaque mask pixel leaves the layer pixel as it is.
            if (a == 255)
                continue;
            // premultiplied: every channel scales by the mask's alpha, c' = c x a / 255
            std::uint32_t px = d[x], out = 0;
            for (int c = 0; c < 4; ++c)
                out |= (((px >> (8 * c)) & 0xFF) * a + 127) / 255 << (8 * c);
            d[x] = out;
        }
    }
}

void fadeEdges(QImage& layer, int top, int bottom, int left, int right) {
    const int w = layer.width(), h = layer.height();
    // A zero width means no fade on that side. Otherwise, pixel d of n is scaled by (d + 0.5)/n.
    // For example, n = 4 gives 0.125, 0.375, 0.625, 0.875, then full.
    auto ramp = [](int d, int n) { return n <= 0 || d >= n ? 1.0 : (d + 0.5) / n; };
    for (int y = 0; y < h; ++y) {
        auto* p = reinterpret_cast<std::uint32_t*>(layer.scanLine(y));
        const double fy = std::min(ramp(y, top), ramp(h - 1 - y, bottom));
        for (int x = 0; x < w; ++x) {
            // Near a corner the stronger of the two fades wins, taken as the minimum.
            const double f = std::min(fy, std::min(ramp(x, left), ramp(w - 1 - x, right)));
            if (f >= 1.0)
                continue;
            // premultiplied: every channel scales with the coverage
            const auto k = std::uint32_t(std::lround(f * 256));
            std::uint32_t px = p[x], out = 0;
            for (int c = 0; c < 4; ++c)
                out |= ((((px >> (8 * c)) & 0xFF) * k) >> 8) << (8 * c);
            p[x] = out;
        }
    }
}

QImage trimBottom(const QImage& img, int margin) {
    int last = -1; // the lowest row with any coverage
    // Scans upward and stops at the first row whose alpha is non-zero anywhere.
    for (int y = img.height() - 1; y >= 0 && last < 0; --y) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (p[x] >> 24) {
                last = y;
                break;
            }
    }
    if (last < 0) // nothing drawn: keep the size the category expects
        return img;
    // Keeps rows 0..last plus margin extra rows, but never more than the image had.
    return img.copy(0, 0, img.width(), std::min(img.height(), last + 1 + margin));
}

QImage mirrored(const QImage& img) {
    return img.mirrored(true, false);
}

km::Raster toRaster(const QImage& img) {
    // Converting to ARGB32 removes the premultiplication, so the copied bytes carry straight
    // alpha.
    const QImage s = img.convertToFormat(QImage::Format_ARGB32);
    km::Raster r(s.width(), s.height());
    for (int y = 0; y < s.height(); ++y)
        std::memcpy(r.row(y), s.constScanLine(y), std::size_t(s.width()) * 4);
    return r;
}

QImage fromRaster(const km::Raster& r) {
    // The rows are copied as straight-alpha ARGB32, the same layout toRaster produces.
    QImage img(r.width(), r.height(), QImage::Format_ARGB32);
    for (int y = 0; y < r.height(); ++y)
        std::memcpy(img.scanLine(y), r.row(y), std::size_t(r.width()) * 4);
    return img;
}

} // namespace kmlib
