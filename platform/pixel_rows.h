#pragma once
// Row kernels at memory speed: source-over and premultiplication over a run of pixels, with
// SSE2 everywhere and AVX2 where the processor has it (chosen once, at the first call). Every
// result equals the one-pixel functions of platform/blend.h bit for bit.
#include <cstddef>
#include <cstdint>

#include "platform/raster.h"

namespace km {

// dst[i] := src[i] + round(dst[i] x (255 - src[i].a) / 255) per channel, saturated at 255, for
// a premultiplied src: blendOver() on each pixel.
void blendRowOver(Pixel* dst, const Pixel* src, std::size_t n);

// dst[i] := premultiply(src[i]); dst may equal src.
void premultiplyRow(Pixel* dst, const Pixel* src, std::size_t n);

// One destination column of a horizontal stretch: the two source columns around its sample
// centre and the weight of the second one in 1/256.
struct ColumnTap {
    int i0, i1;
    std::uint32_t f;
};

// A source row mixed horizontally, per channel of premultiplied pixels:
//   out[i] := (row[t.i0] (256 - t.f) + row[t.i1] t.f + 128) >> 8   with t = taps[i].
// This is the bilinear sample of a row whose vertical weight is 0.
void mixRow(Pixel* out, const Pixel* row, const ColumnTap* taps, std::size_t n);

// The first stage of a bilinear sample, kept exact in 16-bit lanes (B, G, R, A of each pixel):
//   top[4 i + c] := row[t.i0].c (256 - t.f) + row[t.i1].c t.f   (at most 255 x 256)
void mixRowWide(std::uint16_t* top, const Pixel* row, const ColumnTap* taps, std::size_t n);

// The second stage, between two such rows with the lower one's weight fy in 1/256:
//   out[i].c := (upper[4 i + c] (256 - fy) + lower[4 i + c] fy + 2^15) >> 16
void mixRowsVertical(Pixel* out, const std::uint16_t* upper, const std::uint16_t* lower,
                     std::uint32_t fy, std::size_t n);

// The same two mixes for a run of columns whose taps are neighbours, i0 = i and i1 = i + 1 (a
// stretch by a few pixels makes such runs): the pixels are loaded whole instead of gathered.
// f4 holds each column's weight four times, one for each channel's lane; row[0 .. n] is read.
//   out[i] := (row[i] (256 - f) + row[i + 1] f + 128) >> 8         with f = f4[4 i]
//   top[4 i + c] := row[i].c (256 - f) + row[i + 1].c f
void mixRowAdjacent(Pixel* out, const Pixel* row, const std::uint16_t* f4, std::size_t n);
void mixRowWideAdjacent(std::uint16_t* top, const Pixel* row, const std::uint16_t* f4,
                        std::size_t n);

// Where the pixels with (p & mask) != 0 begin and end in a row of n: the first such index (n
// when there is none) and one past the last (0 when there is none). A mask of 0xFFFFFFFF finds
// non-zero pixels, 0xFF000000 pixels that are not wholly transparent.
std::size_t firstWith(const Pixel* row, std::size_t n, Pixel mask);
std::size_t endWith(const Pixel* row, std::size_t n, Pixel mask);

// The instruction sets a row kernel can run on; the tests run each one this processor has.
enum class RowKernel { Scalar, Sse2, Avx2 };
bool rowKernelAvailable(RowKernel k);
void blendRowOver(RowKernel k, Pixel* dst, const Pixel* src, std::size_t n);
void premultiplyRow(RowKernel k, Pixel* dst, const Pixel* src, std::size_t n);
void mixRow(RowKernel k, Pixel* out, const Pixel* row, const ColumnTap* taps, std::size_t n);
void mixRowWide(RowKernel k, std::uint16_t* top, const Pixel* row, const ColumnTap* taps,
                std::size_t n);
void mixRowsVertical(RowKernel k, Pixel* out, const std::uint16_t* upper,
                     const std::uint16_t* lower, std::uint32_t fy, std::size_t n);
void mixRowAdjacent(RowKernel k, Pixel* out, const Pixel* row, const std::uint16_t* f4,
                    std::size_t n);
void mixRowWideAdjacent(RowKernel k, std::uint16_t* top, const Pixel* row, const std::uint16_t* f4,
                        std::size_t n);

} // namespace km
