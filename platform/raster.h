#pragma once
// 32-bit BGRA raster, origin top-left, rows top to bottom, stride = 4 x width.
// A pixel is the little-endian 32-bit value 0xAARRGGBB, so its bytes are B, G, R, A.
#include <cstdint>
#include <vector>

namespace km {

using Pixel = std::uint32_t;

constexpr Pixel makePixel(int r, int g, int b, int a = 255) {
    return (Pixel(a) << 24) | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
constexpr int pixelB(Pixel p) { return int(p & 0xFF); }
constexpr int pixelG(Pixel p) { return int((p >> 8) & 0xFF); }
constexpr int pixelR(Pixel p) { return int((p >> 16) & 0xFF); }
constexpr int pixelA(Pixel p) { return int(p >> 24); }

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const Rect&) const = default;
};

class Raster {
  public:
    Raster() = default;
    Raster(int width, int height, Pixel fill = 0)
        : w_(width), h_(height), px_(std::size_t(width) * std::size_t(height), fill) {}

    int width() const { return w_; }
    int height() const { return h_; }
    bool isNull() const { return w_ <= 0 || h_ <= 0; }
    Rect rect() const { return {0, 0, w_, h_}; }

    Pixel* row(int y) { return px_.data() + std::size_t(y) * std::size_t(w_); }
    const Pixel* row(int y) const { return px_.data() + std::size_t(y) * std::size_t(w_); }
    Pixel at(int x, int y) const { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
    void set(int x, int y, Pixel p) { px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = p; }
    Pixel* data() { return px_.data(); }
    const Pixel* data() const { return px_.data(); }
    std::size_t pixelCount() const { return px_.size(); }
    void fill(Pixel p) { std::fill(px_.begin(), px_.end(), p); }

    bool operator==(const Raster&) const = default;

  private:
    int w_ = 0, h_ = 0;
    std::vector<Pixel> px_;
};

// A window's picture surface: what a repaint shows (persistent) and what drawing changes (working).
struct Surface {
    Raster persistent;
    Raster working;

    Surface() = default;
    Surface(int w, int h, Pixel fill) : persistent(w, h, fill), working(w, h, fill) {}
    void commit() { persistent = working; }
    void reset() { working = persistent; }
    // Replace both pictures at once (a picture loaded from a file, a cleared box).
    void assign(const Raster& r) { persistent = r; working = r; }
};

} // namespace km
