#pragma once
// Drawing helpers shared by the feature painters: soft (blurred) shapes on premultiplied
// layers, smooth paths through points, a small deterministic generator and conversion to the
// core's raster.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/raster.h"

namespace kmlib {

// splitmix64: the same sequence on every platform and build.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : s_(seed) {}
    std::uint64_t next();
    double uni();                     // [0, 1)
    double range(double a, double b); // [a, b)
    int below(int n);                 // 0 .. n-1
    double gauss();                   // about N(0, 1), sum of uniforms
  private:
    std::uint64_t s_;
};

std::uint64_t seedOf(std::string_view text); // FNV-1a

// A transparent premultiplied layer.
QImage newLayer(int w, int h);
// Three box passes approximate a Gaussian of the given radius (premultiplied pixels).
void blur(QImage& img, double radius);

// Fill or stroke a path on a temporary layer, blur it, and draw it over dst. clip, when not
// empty, limits the result (applied after the blur so edges of the clip stay sharp).
void softFill(QImage& dst, const QPainterPath& path, const QColor& c, double blurRadius,
              const QPainterPath& clip = {});
void softStroke(QImage& dst, const QPainterPath& path, const QColor& c, double width,
                double blurRadius, const QPainterPath& clip = {});
void softEllipse(QImage& dst, QPointF centre, double rx, double ry, const QColor& c,
                 double blurRadius, const QPainterPath& clip = {}, double angleDeg = 0);

// Catmull-Rom spline through the points, as cubic Beziers.
QPainterPath smoothOpen(const std::vector<QPointF>& pts);
QPainterPath smoothClosed(const std::vector<QPointF>& pts);

QColor mix(const QColor& a, const QColor& b, double t);
QColor withAlpha(const QColor& c, int alpha);
QColor shade(const QColor& c, double factor); // < 1 darker, > 1 lighter

// A painter with antialiasing on.
struct Pen {
    explicit Pen(QImage& img) : p(&img) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    QPainter p;
};

// Multiplies the layer's alpha by the mask's alpha (both premultiplied, same size).
void maskAlpha(QImage& layer, const QImage& mask);
// Fades the layer to transparent over the given number of pixels at each edge, so soft
// shading that reaches the image's border does not end in a visible line on the canvas.
void fadeEdges(QImage& layer, int top, int bottom, int left, int right);
// The image without its transparent rows at the bottom, less a margin of the given rows (at
// least one row stays). Images anchored at their top-left corner lose nothing on the canvas,
// and a browser thumbnail scaled to the image's height shows the feature larger.
QImage trimBottom(const QImage& img, int margin);
// Horizontally mirrored copy.
QImage mirrored(const QImage& img);

// Straight-alpha raster for writeFeatureImage (QImage ARGB32 and Raster share 0xAARRGGBB).
km::Raster toRaster(const QImage& img);
QImage fromRaster(const km::Raster& r);

} // namespace kmlib
