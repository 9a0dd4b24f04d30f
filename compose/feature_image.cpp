#include "compose/feature_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/blend.h"
#include "platform/pixel_rows.h"

namespace km {

namespace {

constexpr std::size_t kHeaderSize = 20;

int readInt16(const unsigned char* p) {
    return std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads until n bytes or the end of the file; returns how many were read.
std::size_t readFully(int fd, void* buf, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, static_cast<char*>(buf) + got, n - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += std::size_t(r);
    }
    return got;
}

} // namespace

std::string featureFilePath(const std::string& path) {
    std::size_t end = path.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

Result<FeatureFile> readFeatureFile(const std::string& rawPath, bool premultiplied) {
    const std::string path = featureFilePath(rawPath);
    // Non-blocking, so that a FIFO in the library cannot stop the program; regular files
    // ignore the flag.
    Fd f{path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (f.fd < 0 && (path.empty() || errno == ENOENT || errno == ENOTDIR))
        return Error{"找不到特征图像文件：" + path};
    if (f.fd < 0)
        return Error{"无法打开特征图像文件：" + path};
    const std::optional<FileStamp> stamp = fileStamp(f.fd);
    if (!stamp) // a folder, or anything else that is not a file
        return Error{"找不到特征图像文件：" + path};

    // The header and, for every usual size, the pixels in one read into a buffer kept for the
    // next file; then rows flipped (stored bottom-up) and premultiplied on the way into the
    // raster.
    constexpr std::size_t kKeptBufferBytes = std::size_t(4) << 20;
    thread_local std::vector<Pixel> kept;
    std::vector<Pixel> large;
    const std::size_t fileSize = std::size_t(std::min<std::uintmax_t>(stamp->size, SIZE_MAX));
    const std::size_t first = std::min(fileSize, kKeptBufferBytes);
    if (kept.size() * sizeof(Pixel) < first)
        kept.resize((first + sizeof(Pixel) - 1) / sizeof(Pixel));
    const std::size_t got = readFully(f.fd, kept.data(), first);
    if (got < kHeaderSize)
        return Error{"特征图像文件已损坏（文件头不完整）：" + path};
    const auto* header = reinterpret_cast<const unsigned char*>(kept.data());
    const int w = readInt16(header + 14);
    const int h = readInt16(header + 16);
    if (w < 1 || h < 1 || w > kMaxFeatureSide || h > kMaxFeatureSide)
        return Error{"特征图像文件已损坏（尺寸无效）：" + path};
    // The pixels must be in the file before anything is allocated for them.
    const std::size_t rowBytes = std::size_t(w) * 4;
    const std::size_t need = kHeaderSize + rowBytes * std::size_t(h);
    if (fileSize < need)
        return Error{"特征图像文件已损坏（像素不完整）：" + path};
    const Pixel* stored = kept.data() + kHeaderSize / sizeof(Pixel);
    if (got < need) {
        if (got < first) // the file shrank since it was measured
            return Error{"特征图像文件已损坏（像素不完整）：" + path};
        // Larger than the kept buffer: the rest into a buffer of its own.
        large.resize(need / sizeof(Pixel));
        std::memcpy(large.data(), kept.data(), got);
        if (readFully(f.fd, reinterpret_cast<char*>(large.data()) + got, need - got) != need - got)
            return Error{"特征图像文件已损坏（像素不完整）：" + path};
        stored = large.data() + kHeaderSize / sizeof(Pixel);
    }
    Raster r(w, h, Raster::Uninitialized{});
    std::vector<RowSpan> spans(premultiplied ? std::size_t(h) : 0);
    for (int y = 0; y < h; ++y) {
        const Pixel* src = stored + std::size_t(h - 1 - y) * std::size_t(w);
        if (premultiplied) {
            premultiplyRow(r.row(y), src, std::size_t(w));
            spans[std::size_t(y)] = spanOf(r.row(y), w);
        } else {
            std::memcpy(r.row(y), src, rowBytes);
        }
    }
    return FeatureFile{std::move(r), *stamp, std::move(spans)};
}

Result<Raster> readFeatureImageStraight(const std::string& path) {
    Result<FeatureFile> f = readFeatureFile(path, false);
    if (!f)
        return Error{f.error()};
    return std::move(f->pixels);
}

Result<Raster> loadFeatureImage(const std::string& path) {
    Result<FeatureFile> f = readFeatureFile(path, true);
    if (!f)
        return Error{f.error()};
    return std::move(f->pixels);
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
