#include "retouch/skin_mask.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "compose/category.h"

namespace km {

namespace {

// The mask is a family of nested ellipses, one per weight level. Each level is given by the
// pixel ranges it covers along row 226 and column 184; ranges that the canvas cuts off are
// continued beyond the edge. Between levels the ellipses are interpolated linearly, so the
// weight falls off smoothly and meets every level exactly on those two lines.
struct Level {
    double weight;
    double x0, x1; // covered x range on row 226
    double y0, y1; // covered y range on column 184
};

constexpr std::array<Level, 10> kLevels{{
    {251, 0, 0, 0, 0}, // the peak near (187, 207): see fit()
    {250, 181, 190, 191, 228},
    {200, 103, 266, 98, 359},
    {150, 76, 292, 66, 394},
    {100, 54, 314, 41, 419},
    {50, 29, 339, 12, 447},
    {20, 9, 359, -8, 468},
    {5, -4, 373, -25, 500},
    {0.5, -60, 430, -90, 560},
    {0, -120, 490, -150, 620},
}};

constexpr double kRow = 226, kColumn = 184;

struct Ellipse {
    double cx, cy, a, b;
    bool contains(double x, double y) const {
        const double u = (x - cx) / a, v = (y - cy) / b;
        return u * u + v * v <= 1.0;
    }
};

// Semi-axes whose chords along row 226 and column 184 have the given half lengths:
// a x sqrt(1 - (dy / b)^2) = hx and b x sqrt(1 - (dx / a)^2) = hy, solved by iteration.
Ellipse fit(const Level& l) {
    if (l.weight >= 251) // the peak lies off both lines; a small oval inside level 250
        return {187, 207, 1.5, 3};
    Ellipse e;
    e.cx = (l.x0 + l.x1) / 2;
    e.cy = (l.y0 + l.y1) / 2;
    const double hx = (l.x1 - l.x0 + 1) / 2, hy = (l.y1 - l.y0 + 1) / 2; // pixel edges
    const double dx = kColumn - e.cx, dy = kRow - e.cy;
    e.a = hx;
    e.b = hy;
    for (int i = 0; i < 50; ++i) {
        e.a = hx / std::sqrt(std::max(1e-9, 1 - (dy / e.b) * (dy / e.b)));
        e.b = hy / std::sqrt(std::max(1e-9, 1 - (dx / e.a) * (dx / e.a)));
    }
    return e;
}

Raster buildMask() {
    std::array<Ellipse, kLevels.size()> ellipses;
    for (std::size_t i = 0; i < kLevels.size(); ++i)
        ellipses[i] = fit(kLevels[i]);

    auto at = [&](std::size_t i, double t) { // between level i (t = 0) and level i + 1 (t = 1)
        const Ellipse& p = ellipses[i];
        const Ellipse& q = ellipses[i + 1];
        return Ellipse{p.cx + (q.cx - p.cx) * t, p.cy + (q.cy - p.cy) * t, p.a + (q.a - p.a) * t,
                       p.b + (q.b - p.b) * t};
    };

    Raster mask(kCanvasWidth, kCanvasHeight, makePixel(0, 0, 0));
    for (int y = 0; y < kCanvasHeight; ++y) {
        Pixel* row = mask.row(y);
        for (int x = 0; x < kCanvasWidth; ++x) {
            // The innermost level whose ellipse holds the pixel, then bisection towards the next.
            std::size_t i = 0;
            while (i < kLevels.size() && !ellipses[i].contains(x, y))
                ++i;
            double w = 0;
            if (i == 0) {
                w = kLevels[0].weight;
            } else if (i < kLevels.size()) {
                double lo = 0, hi = 1; // t = 1 is level i (contains), t = 0 is level i - 1
                for (int k = 0; k < 24; ++k) {
                    const double mid = (lo + hi) / 2;
                    (at(i - 1, mid).contains(x, y) ? hi : lo) = mid;
                }
                w = kLevels[i - 1].weight + (kLevels[i].weight - kLevels[i - 1].weight) * hi;
            }
            const int m = std::clamp(int(std::floor(w + 1e-9)), 0, 255);
            row[x] = makePixel(m, m, m);
        }
    }
    return mask;
}

} // namespace

const Raster& skinMask() {
    static const Raster mask = buildMask();
    return mask;
}

int skinWeight(int x, int y) {
    return pixelR(skinMask().at(x, y));
}

} // namespace km
