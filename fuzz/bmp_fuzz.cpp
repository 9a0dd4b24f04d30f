// BMP pictures: decoration companions of templates and slots, thumbnails, photographs.
#include <cstdint>

#include "platform/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    km::Result<km::Raster> any = km::decodeBmp(data, size);
    const km::BmpLimits canvas{380, 480};
    km::Result<km::Raster> limited = km::decodeBmp(data, size, canvas);
    if (limited.ok() && (limited->width() > 380 || limited->height() > 480))
        __builtin_trap();
    // The limits only refuse; they never change a picture.
    if (limited.ok() && !(any.ok() && *any == *limited))
        __builtin_trap();
    if (any.ok()) {
        // What we write reads back as the same opaque picture.
        km::Result<std::string> bytes = km::encodeBmp24(*any);
        if (!bytes.ok())
            __builtin_trap();
        km::Result<km::Raster> back =
            km::decodeBmp(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
        if (!back.ok() || back->width() != any->width() || back->height() != any->height())
            __builtin_trap();
        for (std::size_t i = 0; i < any->pixelCount(); ++i)
            if ((back->data()[i] & 0xFFFFFFu) != (any->data()[i] & 0xFFFFFFu))
                __builtin_trap();
    }
    return 0;
}
