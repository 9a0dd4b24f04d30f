#pragma once
// Row kernels at memory speed: source-over and premultiplication over a run of pixels, with
// SSE2 everywhere and AVX2 where the processor has it (chosen once, at the first call). Every
// result equals the one-pixel functions of platform/blend.h bit for bit.
#include <cstddef>

#include "platform/raster.h"

namespace km {

// dst[i] := src[i] + round(dst[i] x (255 - src[i].a) / 255) per channel, saturated at 255, for
// a premultiplied src: blendOver() on each pixel.
void blendRowOver(Pixel* dst, const Pixel* src, std::size_t n);

// dst[i] := premultiply(src[i]); dst may equal src.
void premultiplyRow(Pixel* dst, const Pixel* src, std::size_t n);

// The instruction sets a row kernel can run on; the tests run each one this processor has.
enum class RowKernel { Scalar, Sse2, Avx2 };
bool rowKernelAvailable(RowKernel k);
void blendRowOver(RowKernel k, Pixel* dst, const Pixel* src, std::size_t n);
void premultiplyRow(RowKernel k, Pixel* dst, const Pixel* src, std::size_t n);

} // namespace km
