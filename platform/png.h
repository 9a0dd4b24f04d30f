#pragma once
// PNG files through libpng: reading any PNG as 8-bit BGRA with straight alpha, writing 8-bit
// RGBA at libpng's default compression.
#include <cstddef>
#include <string>

#include "platform/raster.h"
#include "platform/result.h"

namespace km {

bool looksLikePng(const unsigned char* data, std::size_t size);

// Width and height 1..16384 and at most 64 million pixels; a truncated or damaged file is an
// error.
Result<Raster> decodePng(const unsigned char* data, std::size_t size);

// The raster's bytes are written as they are (B, G, R, A as R, G, B, A): straight alpha, or an
// opaque canvas. Empty on failure.
std::string encodePng(const Raster& r);
// Written to a temporary name, flushed and renamed.
Status writePng(const std::string& path, const Raster& r);

} // namespace km
