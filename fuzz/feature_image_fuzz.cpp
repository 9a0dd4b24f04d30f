// Feature image files (".mmp") as a template or a crafted library may bring them.
#include <cstdint>

#include "compose/feature_image.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = km::fuzz::memoryFile(0, data, size);
    km::Result<km::Raster> r = km::loadFeatureImage(path);
    if (r.ok()) {
        // A loaded picture is wholly inside the file: 20 header bytes and 4 per pixel.
        if (r->width() < 1 || r->height() < 1 || r->width() > km::kMaxFeatureSide ||
            r->height() > km::kMaxFeatureSide || 20 + r->pixelCount() * 4 > size)
            __builtin_trap();
    }
    return 0;
}
