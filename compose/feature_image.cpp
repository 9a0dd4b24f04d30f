#include "compose/feature_image.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/blend.h"
#include "platform/file_io.h"

namespace km {

namespace {

constexpr std::size_t kHeaderSize = 20;

std::string trimTrailingBlanks(const std::string& path) {
    std::size_t end = path.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

int readInt16(const unsigned char* p) {
    return std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
}

} // namespace

Result<Raster> readFeatureImageStraight(const std::string& rawPath) {
    const std::string path = trimTrailingBlanks(rawPath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Error{"找不到特征图像文件：" + path};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Error{"无法打开特征图像文件：" + path};

    unsigned char header[kHeaderSize];
    if (!in.read(reinterpret_cast<char*>(header), kHeaderSize))
        return Error{"特征图像文件已损坏（文件头不完整）：" + path};
    const int w = readInt16(header + 14);
    const int h = readInt16(header + 16);
    if (w < 1 || h < 1 || w > kMaxFeatureSide || h > kMaxFeatureSide)
        return Error{"特征图像文件已损坏（尺寸无效）：" + path};
    // The pixels must be in the file before the raster is allocated for them.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size < kHeaderSize + std::uintmax_t(w) * std::uintmax_t(h) * 4)
        return Error{"特征图像文件已损坏（像素不完整）：" + path};

    Raster r(w, h, Raster::Uninitialized{});
    // Stored bottom-up: the first stored row is the picture's bottom row.
    for (int y = h - 1; y >= 0; --y) {
        if (!in.read(reinterpret_cast<char*>(r.row(y)), std::streamsize(w) * 4))
            return Error{"特征图像文件已损坏（像素不完整）：" + path};
    }
    return r;
}

Result<Raster> loadFeatureImage(const std::string& path) {
    Result<Raster> r = readFeatureImageStraight(path);
    if (r.ok())
        premultiply(r.value());
    return r;
}

Status writeFeatureImage(const std::string& path, const Raster& img) {
    if (img.width() < 1 || img.height() < 1 || img.width() > kMaxFeatureSide ||
        img.height() > kMaxFeatureSide)
        return Status::failure("图像尺寸无效：" + path);
    unsigned char header[kHeaderSize] = {'M', 'M', 'P', '1'};
    const std::uint32_t dataSize = std::uint32_t(img.pixelCount() * 4);
    std::memcpy(header + 4, &dataSize, 4);
    header[14] = std::uint8_t(img.width() & 0xFF);
    header[15] = std::uint8_t(img.width() >> 8);
    header[16] = std::uint8_t(img.height() & 0xFF);
    header[17] = std::uint8_t(img.height() >> 8);
    header[18] = 32;

    std::string bytes(reinterpret_cast<const char*>(header), kHeaderSize);
    bytes.reserve(kHeaderSize + img.pixelCount() * 4);
    for (int y = img.height() - 1; y >= 0; --y) // bottom row first
        bytes.append(reinterpret_cast<const char*>(img.row(y)), std::size_t(img.width()) * 4);
    return writeFileReplacing(path, bytes);
}

} // namespace km
