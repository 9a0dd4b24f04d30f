#include "retouch/deform.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/bilinear.h"
#include "platform/blend.h"
#include "retouch/rounding.h"

namespace km {

namespace {

constexpr int kBlock = 100;
constexpr int kSpan = 99; // destination pixels u, v = 0..98

// w(u, v) = ((d - 49) / 49)^2 inside the radius, negative outside (no pull).
const std::array<double, kSpan * kSpan>& pullWeights() {
    static const std::array<double, kSpan* kSpan> table = [] {
        std::array<double, kSpan * kSpan> t{};
        for (int v = 0; v < kSpan; ++v)
            for (int u = 0; u < kSpan; ++u) {
                const double d = std::sqrt(double((u - 49) * (u - 49) + (v - 49) * (v - 49)));
                t[std::size_t(v * kSpan + u)] = d < 49 ? ((d - 49) / 49) * ((d - 49) / 49) : -1;
            }
        return t;
    }();
    return table;
}

} // namespace

Rect deformRelease(Raster& dst, const Raster& src, PointF start, double endX, int endY) {
    const int qx = roundEven(endX - 50), qy = endY - 50;
    const Rect out{qx, qy, kSpan, kSpan};
    // S: the part of the block that lies on the canvas; reads are clamped to it.
    const int bx0 = std::max(qx, 0), by0 = std::max(qy, 0);
    const int bx1 = std::min(qx + kBlock, src.width()), by1 = std::min(qy + kBlock, src.height());
    if (bx0 >= bx1 || by0 >= by1)
        return out;
    Raster S(bx1 - bx0, by1 - by0, Raster::Uninitialized{});
    copyRect(S, 0, 0, src, {bx0, by0, S.width(), S.height()});

    const double pullX = 0.5 * (start.x - endX), pullY = 0.5 * (start.y - double(endY));
    const auto& weights = pullWeights();
    const int u0 = std::max(0, -qx), u1 = std::min(kSpan, dst.width() - qx);
    const int v0 = std::max(0, -qy), v1 = std::min(kSpan, dst.height() - qy);
    // Block coordinates (u, v) are S coordinates (u - ox, v - oy).
    const int ox = bx0 - qx, oy = by0 - qy;
    for (int v = v0; v < v1; ++v) {
        Pixel* d = dst.row(qy + v) + qx;
        const double* w = weights.data() + v * kSpan;
        for (int u = u0; u < u1; ++u) {
            const int su = std::clamp(u - ox, 0, S.width() - 1);
            const int sv = std::clamp(v - oy, 0, S.height() - 1);
            if (w[u] < 0) // outside the radius the sample is the pixel itself
                d[u] = S.at(su, sv);
            else
                d[u] = sampleBilinear(S, u - ox + w[u] * pullX, v - oy + w[u] * pullY);
        }
    }
    return out;
}

} // namespace km
