#include "platform/png.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/file_io.h"

namespace km {

namespace {

constexpr png_uint_32 kMaxSide = 16384;
constexpr std::size_t kMaxPixels = std::size_t(64) << 20;

Error failure(const std::string& why) {
    return Error{"PNG 文件无法读取：" + why};
}

} // namespace

bool looksLikePng(const unsigned char* data, std::size_t size) {
    return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

Result<Raster> decodePng(const unsigned char* data, std::size_t size) {
    if (!looksLikePng(data, size))
        return failure("不是 PNG 文件");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // libpng's simplified interface keeps its own error handling: failures come back as 0 with
    // the reason in image.message, and free what was allocated.
    if (!png_image_begin_read_from_memory(&image, data, size))
        return failure(image.message);
    if (image.width < 1 || image.height < 1 || image.width > kMaxSide || image.height > kMaxSide ||
        std::size_t(image.width) * image.height > kMaxPixels) {
        const std::string dims = std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        return failure("图像过大（" + dims + "）");
    }
    image.format = PNG_FORMAT_BGRA;
    Raster out(int(image.width), int(image.height), Raster::Uninitialized{});
    if (!png_image_finish_read(&image, nullptr, out.data(), png_int_32(image.width * 4), nullptr))
        return failure(image.message);
    return out;
}

std::string encodePng(const Raster& r) {
    if (r.isNull())
        return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(r.width());
    image.height = png_uint_32(r.height());
    // An opaque picture (every canvas) is written without its alpha channel: a quarter less to
    // compress, and a smaller file to send.
    const Pixel* px = r.data();
    const bool opaque =
        std::all_of(px, px + r.pixelCount(), [](Pixel p) { return p >> 24 == 255; });
    std::vector<unsigned char> bgr;
    const void* rows = px;
    png_int_32 stride = png_int_32(r.width() * 4);
    if (opaque) {
        image.format = PNG_FORMAT_BGR;
        bgr.resize(r.pixelCount() * 3);
        for (std::size_t i = 0; i < r.pixelCount(); ++i) {
            bgr[3 * i] = std::uint8_t(px[i]);
            bgr[3 * i + 1] = std::uint8_t(px[i] >> 8);
            bgr[3 * i + 2] = std::uint8_t(px[i] >> 16);
        }
        rows = bgr.data();
        stride = png_int_32(r.width() * 3);
    } else {
        image.format = PNG_FORMAT_BGRA;
    }
    // The largest file the picture can compress to; one pass writes it.
    std::string out(PNG_IMAGE_PNG_SIZE_MAX(image), '\0');
    png_alloc_size_t size = out.size();
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rows, stride, nullptr))
        return {};
    out.resize(size);
    return out;
}

Status writePng(const std::string& path, const Raster& r) {
    const std::string bytes = encodePng(r);
    if (bytes.empty())
        return Status::failure("无法生成 PNG 图像：" + path);
    return writeFileReplacing(path, bytes);
}

} // namespace km
