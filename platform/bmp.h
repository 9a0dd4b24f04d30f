#pragma once
// Windows BMP files: reading 1, 4, 8, 16, 24 and 32 bits per pixel (bottom-up and top-down,
// uncompressed, run-length compressed at 4 and 8 bits, BI_BITFIELDS at 16 and 32 bits, also
// the old 12-byte header), writing 24 bits. Width and height 1..16384, or less where the
// caller says so.
#include <cstddef>
#include <string>

#include "platform/raster.h"
#include "platform/result.h"

namespace km {

// The result is opaque (alpha 255) except for files whose alpha channel is used (32 bits, or
// bit fields with an alpha mask), where it keeps the file's straight alpha. An alpha channel
// that is zero everywhere counts as unused.
//
// Nothing is allocated for a picture larger than the limits or than the file can describe:
// such files are refused from their header, and readBmp reads no more bytes than a picture
// within the limits can take.
struct BmpLimits {
    int maxWidth = 16384;
    int maxHeight = 16384;
};
Result<Raster> readBmp(const std::string& path, const BmpLimits& limits = {});
Result<Raster> decodeBmp(const unsigned char* data, std::size_t size, const BmpLimits& limits = {});

// The bytes of a 24-bit bottom-up BMP file of r (for callers that write a group of files).
Result<std::string> encodeBmp24(const Raster& r);

// Written to a temporary name and renamed, so a failure leaves any old file as it was.
Status writeBmp24(const std::string& path, const Raster& r);

} // namespace km
