#pragma once
// 32-bit BGRA raster, origin top-left, rows top to bottom, stride = 4 x width.
// A pixel is the little-endian 32-bit value 0xAARRGGBB, so its bytes are B, G, R, A.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace km {

using Pixel = std::uint32_t;

// n pixels of one value; a value of four equal bytes (clear, opaque white) is one memset.
inline void fillPixels(Pixel* p, std::size_t n, Pixel v) {
    if (n == 0)
        return; // p may be null
    if (v == (v & 0xFF) * 0x01010101u)
        std::memset(p, int(v & 0xFF), n * sizeof(Pixel));
    else
        std::fill_n(p, n, v);
}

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

// Pixels are shared between copies until one of them is written: copying a raster (and so
// commit(), reset() and assign() of a surface) costs no pixel copy, and the first non-const
// access of a shared raster (row(), data(), set(), fill()) first gives it its own pixels.
// A pointer from a non-const access is therefore for writing this raster only until the raster
// is next copied or assigned: take it again after making a copy.
class Raster {
  public:
    struct Uninitialized {};
    Raster() = default;
    Raster(int width, int height, Pixel fill = 0) : Raster(width, height, Uninitialized{}) {
        fillPixels(px_.get(), n_, fill);
    }
    // Every pixel must be written before it is read.
    Raster(int width, int height, Uninitialized)
        : w_(width), h_(height), n_(std::size_t(width) * std::size_t(height)),
          px_(n_ ? std::make_shared_for_overwrite<Pixel[]>(n_) : nullptr) {}
    // A copy shares the pixels and the content id.
    Raster(const Raster& o) : w_(o.w_), h_(o.h_), n_(o.n_), px_(o.px_), id_(o.contentId()) {}
    Raster& operator=(const Raster& o) {
        if (this != &o)
            Raster(o).swap(*this);
        return *this;
    }
    Raster(Raster&& o) noexcept { swap(o); }
    Raster& operator=(Raster&& o) noexcept {
        Raster(std::move(o)).swap(*this);
        return *this;
    }

    int width() const { return w_; }
    int height() const { return h_; }
    bool isNull() const { return w_ <= 0 || h_ <= 0; }
    Rect rect() const { return {0, 0, w_, h_}; }

    Pixel* row(int y) { return data() + std::size_t(y) * std::size_t(w_); }
    const Pixel* row(int y) const { return data() + std::size_t(y) * std::size_t(w_); }
    Pixel at(int x, int y) const { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
    void set(int x, int y, Pixel p) {
        data()[std::size_t(y) * std::size_t(w_) + std::size_t(x)] = p;
    }
    Pixel* data() {
        id_ = 0; // the caller may write: the next contentId() is a new one
        if (px_.use_count() > 1)
            detach();
        return px_.get();
    }
    const Pixel* data() const { return px_.get(); }
    std::size_t pixelCount() const { return n_; }
    void fill(Pixel p) { fillPixels(data(), n_, p); }

    bool operator==(const Raster& o) const {
        return w_ == o.w_ && h_ == o.h_ && n_ == o.n_ &&
               (px_ == o.px_ || std::equal(px_.get(), px_.get() + n_, o.px_.get()));
    }

    // A number that stands for the pixels: two rasters with the same id hold the same size and
    // pixels (a copy keeps its original's id until either is written). Any non-const access
    // gives the raster a new id, so a cache keyed by it never serves a changed picture, as long
    // as writes go through pointers taken after the last contentId() call.
    std::uint64_t contentId() const {
        if (id_ == 0)
            id_ = newContentId();
        return id_;
    }
    // Whether the two hold the same pixel memory (a copy not yet written).
    bool sharesPixelsWith(const Raster& o) const { return px_ && px_ == o.px_; }

  private:
    void detach() {
        auto own = std::make_shared_for_overwrite<Pixel[]>(n_);
        std::copy_n(px_.get(), n_, own.get());
        px_ = std::move(own);
    }
    void swap(Raster& o) noexcept {
        std::swap(w_, o.w_);
        std::swap(h_, o.h_);
        std::swap(n_, o.n_);
        std::swap(id_, o.id_);
        px_.swap(o.px_);
    }
    static std::uint64_t newContentId() {
        static std::atomic<std::uint64_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    int w_ = 0, h_ = 0;
    std::size_t n_ = 0;
    std::shared_ptr<Pixel[]> px_;
    mutable std::uint64_t id_ = 0;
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
