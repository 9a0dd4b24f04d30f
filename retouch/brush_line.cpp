#include "retouch/brush_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "retouch/rounding.h"

namespace km {

namespace {

// Far-away positions (a drag that left the window) are limited so the integer maths below
// cannot overflow; a line that far away never reaches the canvas with a different shape.
constexpr double kFar = 1 << 20;

int wholePixel(double v) {
    return roundEven(std::clamp(v, -kFar, kFar));
}

void plot(Raster& dst, int x, int y, Pixel colour) {
    if (x >= 0 && y >= 0 && x < dst.width() && y < dst.height())
        dst.set(x, y, colour);
}

// Width 1: along the longer axis every step plots one pixel; the other coordinate is
// start + round(k x d_minor / d_major), ties to even.
void thinLine(Raster& dst, int ax, int ay, int bx, int by, Pixel colour) {
    const int dx = bx - ax, dy = by - ay;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int k = 0; k <= steps; ++k) {
        if (std::abs(dx) >= std::abs(dy))
            plot(dst, ax + (dx > 0 ? k : -k), ay + int(divRoundEven(std::int64_t(k) * dy, steps)),
                 colour);
        else
            plot(dst, ax + int(divRoundEven(std::int64_t(k) * dx, steps)), ay + (dy > 0 ? k : -k),
                 colour);
    }
}

// The capsule of a wide pen in doubled coordinates, where pixel (i, j) has its centre at
// (2i, 2j), the segment runs from A to B and the radius is the pen width.
struct Capsule {
    std::int64_t ax, ay, bx, by, r;

    // distance((2i, 2j), segment AB) <= r, exactly:
    //   t = (P - A).(B - A) <= 0          -> |P - A|^2 <= r^2
    //   t >= |B - A|^2                    -> |P - B|^2 <= r^2
    //   otherwise                         -> ((P - A) x (B - A))^2 <= r^2 |B - A|^2
    bool covers(int i, int j) const {
        const std::int64_t px = 2 * std::int64_t(i) - ax, py = 2 * std::int64_t(j) - ay;
        const std::int64_t dx = bx - ax, dy = by - ay;
        const std::int64_t dot = px * dx + py * dy, len2 = dx * dx + dy * dy;
        if (dot <= 0)
            return px * px + py * py <= r * r;
        if (dot >= len2) {
            const std::int64_t qx = 2 * std::int64_t(i) - bx, qy = 2 * std::int64_t(j) - by;
            return qx * qx + qy * qy <= r * r;
        }
        const __int128 cross = __int128(px) * dy - __int128(py) * dx;
        return cross * cross <= __int128(r * r) * len2;
    }

    // The x (in pixels) where the distance along row j is smallest: where the segment crosses
    // the row, else below or above the end point nearer to the row.
    double nearestX(int j) const {
        const double y = 2.0 * j;
        const double da = double(ay) - y, db = double(by) - y;
        double x2;
        if (ay == by)
            x2 = (double(ax) + double(bx)) / 2;
        else if (da * db <= 0)
            x2 = double(ax) + (y - double(ay)) * double(bx - ax) / double(by - ay);
        else
            x2 = std::abs(da) < std::abs(db) ? double(ax) : double(bx);
        return x2 / 2;
    }
};

void wideLine(Raster& dst, int ax, int ay, int bx, int by, int width, Pixel colour) {
    const std::int64_t shift = width % 2 == 0 ? 1 : 0;
    const Capsule cap{2 * std::int64_t(ax) - shift, 2 * std::int64_t(ay) - shift,
                      2 * std::int64_t(bx) - shift, 2 * std::int64_t(by) - shift, width};
    const int reach = width / 2 + 1;
    const int top = std::max(0, std::min(ay, by) - reach);
    const int bottom = std::min(dst.height() - 1, std::max(ay, by) + reach);
    const int right = dst.width() - 1;
    if (right < 0)
        return;
    for (int j = top; j <= bottom; ++j) {
        // Along a row the distance to the segment is convex, so the covered pixels form one run
        // around the nearest pixel: find a covered pixel there, then both ends by bisection.
        const double c = std::clamp(cap.nearestX(j), 0.0, double(right));
        int start = -1;
        for (int x = int(std::floor(c)) - 1; x <= int(std::floor(c)) + 2 && start < 0; ++x)
            if (x >= 0 && x <= right && cap.covers(x, j))
                start = x;
        if (start < 0)
            continue;
        int lo = 0, hi = start; // first covered pixel in [lo, hi]
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (cap.covers(mid, j))
                hi = mid;
            else
                lo = mid + 1;
        }
        const int first = lo;
        lo = start;
        hi = right; // last covered pixel in [lo, hi]
        while (lo < hi) {
            const int mid = lo + (hi - lo + 1) / 2;
            if (cap.covers(mid, j))
                lo = mid;
            else
                hi = mid - 1;
        }
        std::fill(dst.row(j) + first, dst.row(j) + lo + 1, colour);
    }
}

} // namespace

void drawBrushLine(Raster& dst, PointF a, PointF b, int width, Pixel colour) {
    const int ax = wholePixel(a.x), ay = wholePixel(a.y);
    const int bx = wholePixel(b.x), by = wholePixel(b.y);
    if (ax == bx && ay == by)
        return;
    if (width <= 1)
        thinLine(dst, ax, ay, bx, by, colour);
    else
        wideLine(dst, ax, ay, bx, by, std::min(width, kMaxBrushSize), colour);
}

} // namespace km
