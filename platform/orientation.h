#pragma once
// The EXIF orientation of a photograph (read through libexif) and turning a picture upright.
#include <cstddef>

#include "platform/raster.h"

namespace km {

// The orientation tag (1..8) of a JPEG file's EXIF block; 1 (upright) when there is none or it
// is malformed.
int exifOrientation(const unsigned char* data, std::size_t size);

// Orientations 5 to 8 store the picture turned by a quarter: width and height swap.
constexpr bool swapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

// The picture as it is meant to be seen, for a stored picture with the given orientation:
// 2 mirror, 3 half turn, 4 flip, 5 transpose, 6 quarter turn clockwise, 7 transverse,
// 8 quarter turn anticlockwise; anything else is returned unchanged.
Raster turnUpright(Raster stored, int orientation);

} // namespace km
