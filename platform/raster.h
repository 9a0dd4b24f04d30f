#pragma once
// 32-bit BGRA raster, origin top-left, rows top to bottom, stride = 4 x width.
// A pixel is the little-endian 32-bit value 0xAARRGGBB, so its bytes are B, G, R, A.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace km {

using Pixel = std::uint32_t;

constexpr Pixel makePixel(int r, int g, int b, int a = 255) {
    return (Pixel(a) << 24) | (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
constexpr int pixelB(Pixel p) {
    return int(p & 0xFF);
}
constexpr int pixelG(Pixel p) {
    return int((p >> 8) & 0xFF);
}
constexpr int pixelR(Pixel p) {
    return int((p >> 16) & 0xFF);
}
constexpr int pixelA(Pixel p) {
    return int(p >> 24);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const Rect&) const = default;
};

// Leaves new pixels uninitialised unless a value is given: a reader that fills every pixel
// should not pay for clearing them first.
template <class T> struct DefaultInitAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = DefaultInitAllocator<U>; };
    using std::allocator<T>::allocator;
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

class Raster {
  public:
    struct Uninitialized {};
    Raster() = default;
    Raster(int width, int height, Pixel fill = 0)
        : w_(width), h_(height), px_(std::size_t(width) * std::size_t(height), fill) {}
    // Every pixel must be written before it is read.
    Raster(int width, int height, Uninitialized)
        : w_(width), h_(height), px_(std::size_t(width) * std::size_t(height)) {}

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
    std::vector<Pixel, DefaultInitAllocator<Pixel>> px_;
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
    void assign(const Raster& r) {
        persistent = r;
        working = r;
    }
};

} // namespace km
