#pragma once
// Windows BMP files: reading 1, 4, 8, 24 and 32 bits per pixel (bottom-up and top-down,
// uncompressed and BI_BITFIELDS for 32 bits), writing 24 bits.
#include <string>

#include "platform/raster.h"
#include "platform/result.h"

namespace km {

// The result is opaque (alpha 255) except for 32-bit files whose alpha channel is used.
Result<Raster> readBmp(const std::string& path);
Result<Raster> decodeBmp(const unsigned char* data, std::size_t size);

// Written to a temporary name and renamed, so a failure leaves any old file as it was.
Status writeBmp24(const std::string& path, const Raster& r);

} // namespace km
