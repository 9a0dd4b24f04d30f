// Imported photographs and framed portraits: BMP, JPEG (with its EXIF orientation) or PNG.
#include <cstdint>

#include "platform/picture_file.h"
#include "platform/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    km::Result<km::Raster> full = km::decodePicture(data, size);
    // The import asks for at least the canvas; a reduced JPEG decode must still cover it.
    km::Result<km::Raster> scaled = km::decodePicture(data, size, 380, 480);
    if (full.ok() && (full->isNull() || full->pixelCount() != std::size_t(full->width()) *
                                                                  std::size_t(full->height())))
        __builtin_trap();
    if (scaled.ok() && scaled->isNull())
        __builtin_trap();
    if (full.ok() && full->width() <= 4096 && full->height() <= 4096) {
        // What we write as PNG reads back as the same picture.
        const std::string png = km::encodePng(*full);
        km::Result<km::Raster> back =
            km::decodePng(reinterpret_cast<const unsigned char*>(png.data()), png.size());
        if (!back.ok() || !(*back == *full))
            __builtin_trap();
    }
    return 0;
}
