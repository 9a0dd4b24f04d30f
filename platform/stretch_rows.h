#pragma once
// The rows of a bilinear stretch, made one destination row at a time: the blend draws each row
// as it is made, the layer cache keeps them as a picture.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/pixel_rows.h"
#include "platform/raster.h"
#include "platform/spanned_raster.h"

namespace km {

// One destination column (or row) of a stretch.
using Tap = ColumnTap;

// Destination index k (0-based in the destination rectangle) has its centre at k + 0.5; it maps
// to source position sStart + (k + 0.5) * sLen / dLen - 0.5 (pixel centres at whole numbers),
// clamped to the source rectangle so nothing outside it is read. Taps for k in
// [kBegin, kBegin + count).
std::vector<Tap> bilinearTaps(std::int64_t kBegin, std::int64_t count, std::int64_t dLen,
                              int sStart, int sLen);

// A clipped destination range.
struct Span {
    std::int64_t begin, end;
};

// The first stage of one source row: B, G, R, A of each destination column in 16-bit lanes.
struct HorizontalRow {
    int source = -1;
    std::size_t begin = 0, end = 0; // columns that may be non-zero; the rest hold 0
    std::vector<std::uint16_t> top;
};

// The columns of a source row that hold anything: features sit in large transparent
// surroundings, and a stretch need not touch those.
struct RowExtent {
    int lo = 0, hi = -1; // inclusive; lo > hi when the row is empty
};

// The rows of a bilinear stretch of src's rectangle onto dstRect, for the destination columns
// xs and rows ys (already clipped). With straight set the source has straight alpha and each
// tap is premultiplied as it is read. srcSpans, when given, holds every non-zero pixel of each
// row of src (a premultiplied source's spans), so the rows need not be searched.
class BilinearRows {
  public:
    BilinearRows(const Raster& src, Rect srcRect, Rect dstRect, Span xs, Span ys, bool straight,
                 const std::vector<RowSpan>* srcSpans = nullptr);

    // Destination row y (within ys): writes the premultiplied pixels of columns [from, to)
    // (counted from xs.begin) into out and returns from and to; outside them the row is
    // transparent and out is not written.
    std::pair<std::size_t, std::size_t> row(std::int64_t y, Pixel* out);

  private:
    RowExtent extentOf(int sy) const { return extents_[std::size_t(sy - srcRect_.y)]; }
    // Destination columns whose taps reach into the extent.
    std::pair<std::size_t, std::size_t> columnsReaching(RowExtent e) const;
    void interpolate(HorizontalRow& h, int sy);
    template <class Gather, class Adjacent>
    void mixColumns(std::size_t from, std::size_t to, Gather gather, Adjacent adjacent) const;

    const Raster& src_;
    Rect srcRect_;
    Span ys_;
    bool straight_;
    std::vector<Tap> cols_, rows_;
    std::vector<RowExtent> extents_;
    std::vector<std::size_t> firstReaching_, firstPast_; // by source column from srcRect.x
    HorizontalRow upper_, lower_;
    // Columns [adjacentBegin_, adjacentEnd_) read neighbouring source pixels, i0 rising by one
    // per column; f4_ holds their weights, four lanes each.
    std::size_t adjacentBegin_ = 0, adjacentEnd_ = 0;
    std::vector<std::uint16_t> f4_;
};

} // namespace km
