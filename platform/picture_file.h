#pragma once
// Reading a picture file of any kind the program imports: BMP, JPEG or PNG, told apart by their
// first bytes (not the name), turned upright by a JPEG's EXIF orientation.
#include <cstddef>
#include <string>

#include "platform/raster.h"
#include "platform/result.h"

namespace km {

// Files larger than this are refused before they are read.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t(256) << 20;

// minWidth x minHeight is the size the caller will draw the upright picture at: a large JPEG
// decodes at the smallest DCT scale that still covers it (0: full size). Alpha is straight (opaque
// for JPEG).
Result<Raster> decodePicture(const unsigned char* data, std::size_t size, int minWidth = 0,
                             int minHeight = 0);
// The same for a file; every error names the file.
Result<Raster> readPicture(const std::string& path, int minWidth = 0, int minHeight = 0);

} // namespace km
