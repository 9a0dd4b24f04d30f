#pragma once
// Feature image files (".mmp"): a 20-byte header with signed 16-bit width and height at bytes
// 14 and 16, then w x h little-endian BGRA pixels with straight alpha, bottom row first.
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/raster.h"
#include "platform/result.h"
#include "platform/spanned_raster.h"

namespace km {

constexpr int kMaxFeatureSide = 4096;

// The file a slot path names: the path without its trailing blanks.
std::string featureFilePath(const std::string& slotPath);

// Reads the file (trailing blanks of the path ignored), flips it to top-left origin and
// premultiplies. Width and height must be 1..4096 and the file must hold every pixel.
Result<Raster> loadFeatureImage(const std::string& path);
// The same without premultiplying (straight alpha), for tools and tests.
Result<Raster> readFeatureImageStraight(const std::string& path);

// The picture with the stamp of the file it was read from (taken from the open file, so it
// describes the bytes read); premultiplied or straight. A premultiplied picture comes with each
// row's span, found while the row is at hand.
struct FeatureFile {
    Raster pixels;
    FileStamp stamp;
    std::vector<RowSpan> spans; // premultiplied only
};
Result<FeatureFile> readFeatureFile(const std::string& path, bool premultiplied);

// Writes a straight-alpha raster in the same format (used by the library generator and tests).
Status writeFeatureImage(const std::string& path, const Raster& straight);

} // namespace km
