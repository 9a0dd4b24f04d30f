#pragma once
// JPEG decoding through libjpeg-turbo. Large pictures decode at a reduced DCT scale, which
// costs a fraction of a full decode.
#include <cstddef>

#include "platform/raster.h"
#include "platform/result.h"

namespace km {

// Decodes at the smallest scale (1/8 .. 8/8) whose result is still at least minWidth x
// minHeight, or at full size when even that is smaller or no minimum (0) is given. The result
// is opaque, in the stored orientation (see exifOrientation). A truncated file, a picture of
// more than 300 million stored or 64 million decoded pixels and anything libjpeg rejects is an
// error.
Result<Raster> decodeJpeg(const unsigned char* data, std::size_t size, int minWidth = 0,
                          int minHeight = 0);

bool looksLikeJpeg(const unsigned char* data, std::size_t size);

} // namespace km
