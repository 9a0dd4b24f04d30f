#include "retouch/brush_mask.h"

#include <array>
#include <cmath>

#include "platform/blend.h"

namespace km {

namespace {

// Distances 0 to 28; 29 and beyond weigh 0.
constexpr std::array<int, 29> kWeights{255, 255, 255, 255, 255, 255, 254, 252, 247, 240,
                                       230, 216, 200, 181, 162, 141, 119, 99,  80,  64,
                                       48,  37,  27,  18,  12,  8,   5,   2,   1};

Raster buildMask() {
    Raster m(kBrushMaskSize, kBrushMaskSize);
    for (int y = 0; y < kBrushMaskSize; ++y)
        for (int x = 0; x < kBrushMaskSize; ++x) {
            // Centres lie at half pixels from (24.5, 24.5), so d^2 = n + 0.5 and d never ends
            // in exactly .5: rounding is unambiguous.
            const double dx = x - 24.5, dy = y - 24.5;
            const int w = brushMaskWeight(int(std::lround(std::sqrt(dx * dx + dy * dy))));
            m.set(x, y, makePixel(w, w, w));
        }
    return m;
}

} // namespace

int brushMaskWeight(int roundedDistance) {
    return roundedDistance >= 0 && roundedDistance < int(kWeights.size())
               ? kWeights[std::size_t(roundedDistance)]
               : 0;
}

const Raster& brushMask() {
    static const Raster mask = buildMask();
    return mask;
}

Rect blendMaskedBlock(Raster& dst, int dx, int dy, const Raster& src, int sx, int sy) {
    const Raster& mask = brushMask();
    // P4 first, so a block read from dst itself sees the pixels before the blend.
    std::array<Pixel, kBrushMaskSize * kBrushMaskSize> block{};
    const int x0 = std::max(0, -sx), x1 = std::min(kBrushMaskSize, src.width() - sx);
    const int y0 = std::max(0, -sy), y1 = std::min(kBrushMaskSize, src.height() - sy);
    for (int v = y0; v < y1; ++v) {
        const Pixel* s = src.row(sy + v) + sx;
        const Pixel* m = mask.row(v);
        Pixel* b = block.data() + v * kBrushMaskSize;
        for (int u = x0; u < x1; ++u) {
            // alpha := mask weight; colour := round(colour x alpha / 255)
            b[u] = premultiply((s[u] & 0x00FFFFFFu) | (Pixel(pixelR(m[u])) << 24));
        }
    }
    const int cx0 = std::max(0, -dx), cx1 = std::min(kBrushMaskSize, dst.width() - dx);
    const int cy0 = std::max(0, -dy), cy1 = std::min(kBrushMaskSize, dst.height() - dy);
    for (int v = cy0; v < cy1; ++v) {
        const Pixel* b = block.data() + v * kBrushMaskSize;
        Pixel* d = dst.row(dy + v) + dx;
        // dst := src + round(dst x (255 - src alpha) / 255)
        for (int u = cx0; u < cx1; ++u)
            d[u] = blendOver(b[u], d[u]);
    }
    return {dx, dy, kBrushMaskSize, kBrushMaskSize};
}

} // namespace km
