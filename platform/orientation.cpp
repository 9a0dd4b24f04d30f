#include "platform/orientation.h"

#include <cstdint>
#include <libexif/exif-data.h>

namespace km {

int exifOrientation(const unsigned char* data, std::size_t size) {
    if (size == 0 || size > 0xFFFFFFFFu)
        return 1;
    ExifData* exif = exif_data_new_from_data(data, static_cast<unsigned int>(size));
    if (!exif)
        return 1;
    int orientation = 1;
    ExifEntry* e = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (e && e->format == EXIF_FORMAT_SHORT && e->components >= 1 && e->data && e->size >= 2) {
        const int v = exif_get_short(e->data, exif_data_get_byte_order(exif));
        if (v >= 1 && v <= 8)
            orientation = v;
    }
    exif_data_unref(exif);
    return orientation;
}

Raster turnUpright(Raster stored, int orientation) {
    if (orientation < 2 || orientation > 8 || stored.isNull())
        return stored;
    const int sw = stored.width(), sh = stored.height();
    const bool swap = swapsSides(orientation);
    const int w = swap ? sh : sw, h = swap ? sw : sh;
    // Upright pixel (x, y) comes from stored pixel at start + x * dx + y * dy (in pixels).
    std::ptrdiff_t start = 0, dx = 1, dy = sw;
    const std::ptrdiff_t lastCol = sw - 1, lastRow = std::ptrdiff_t(sh - 1) * sw;
    switch (orientation) {
    case 2: // (x, y) <- (sw-1-x, y)
        start = lastCol, dx = -1, dy = sw;
        break;
    case 3: // (x, y) <- (sw-1-x, sh-1-y)
        start = lastRow + lastCol, dx = -1, dy = -sw;
        break;
    case 4: // (x, y) <- (x, sh-1-y)
        start = lastRow, dx = 1, dy = -sw;
        break;
    case 5: // (x, y) <- (y, x)
        start = 0, dx = sw, dy = 1;
        break;
    case 6: // (x, y) <- (y, sh-1-x)
        start = lastRow, dx = -sw, dy = 1;
        break;
    case 7: // (x, y) <- (sw-1-y, sh-1-x)
        start = lastRow + lastCol, dx = -sw, dy = -1;
        break;
    case 8: // (x, y) <- (sw-1-y, x)
        start = lastCol, dx = sw, dy = -1;
        break;
    }
    Raster out(w, h, Raster::Uninitialized{});
    const Pixel* src = stored.data();
    for (int y = 0; y < h; ++y) {
        const std::ptrdiff_t rowStart = start + dy * y;
        Pixel* d = out.row(y);
        for (int x = 0; x < w; ++x)
            d[x] = src[rowStart + dx * x];
    }
    return out;
}

} // namespace km
