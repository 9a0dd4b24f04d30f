#include "platform/picture_file.h"

#include "platform/bmp.h"
#include "platform/file_io.h"
#include "platform/jpeg.h"
#include "platform/orientation.h"
#include "platform/png.h"

namespace km {

Result<Raster> decodePicture(const unsigned char* data, std::size_t size, int minWidth,
                             int minHeight) {
    if (looksLikeJpeg(data, size)) {
        const int orientation = exifOrientation(data, size);
        // The decoder sees the stored picture: a quarter-turned one covers the size sideways.
        const bool swap = swapsSides(orientation);
        Result<Raster> stored =
            decodeJpeg(data, size, swap ? minHeight : minWidth, swap ? minWidth : minHeight);
        if (!stored)
            return stored;
        return turnUpright(std::move(stored.value()), orientation);
    }
    if (looksLikePng(data, size))
        return decodePng(data, size);
    // At most 8192 a side (256 MB of pixels), as for the other kinds: a small run-length
    // file can describe a far larger picture.
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return decodeBmp(data, size, BmpLimits{8192, 8192});
    if (size == 0)
        return Error{"图片文件是空的"};
    return Error{"不是可以读取的图片文件（支持 BMP、JPEG、PNG）"};
}

Result<Raster> readPicture(const std::string& path, int minWidth, int minHeight) {
    Result<std::string> bytes = readWholeFile(path, kMaxPictureFileBytes);
    if (!bytes)
        return Error{bytes.error()};
    Result<Raster> r = decodePicture(reinterpret_cast<const unsigned char*>(bytes->data()),
                                     bytes->size(), minWidth, minHeight);
    if (!r)
        return Error{r.error() + "：" + path};
    return r;
}

} // namespace km
