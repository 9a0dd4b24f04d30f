#include "platform/bilinear.h"

#include <cmath>

namespace km {

namespace {

// Nearest integer, ties to even, as lrint gives in the default rounding mode, without the
// library call: adding and taking away 1.5 x 2^52 leaves exactly the rounded value for
// |v| < 2^51 (the channel values here are 0..255).
inline int roundEven(double v) {
    constexpr double shift = 6755399441055744.0;
    return int((v + shift) - shift);
}

int clampTo(int v, int hi) {
    return v < 0 ? 0 : (v > hi ? hi : v);
}

} // namespace

Pixel sampleBilinear(const Raster& src, double x, double y) {
    const double fxFloor = std::floor(x);
    const double fyFloor = std::floor(y);
    const double fx = x - fxFloor;
    const double fy = y - fyFloor;
    // Positions far outside clamp the same as the edge; keep the integer conversion in range.
    const double limit = 1 << 20;
    const int ix = int(fxFloor < -limit ? -limit : (fxFloor > limit ? limit : fxFloor));
    const int iy = int(fyFloor < -limit ? -limit : (fyFloor > limit ? limit : fyFloor));
    const int maxX = src.width() - 1;
    const int maxY = src.height() - 1;
    const int x0 = clampTo(ix, maxX), x1 = clampTo(ix + 1, maxX);
    const int y0 = clampTo(iy, maxY), y1 = clampTo(iy + 1, maxY);
    const Pixel p00 = src.at(x0, y0), p01 = src.at(x0, y1);
    const Pixel p10 = src.at(x1, y0), p11 = src.at(x1, y1);

    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int c00 = int((p00 >> shift) & 0xFF), c01 = int((p01 >> shift) & 0xFF);
        const int c10 = int((p10 >> shift) & 0xFF), c11 = int((p11 >> shift) & 0xFF);
        const int left = roundEven((1 - fy) * c00 + fy * c01);
        const int right = roundEven((1 - fy) * c10 + fy * c11);
        const int value = roundEven(fx * right + (1 - fx) * left);
        out |= Pixel(value) << shift;
    }
    return out;
}

} // namespace km
