#include "platform/bmp.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/file_io.h"

namespace km {

namespace {

constexpr int kMaxSide = 16384;
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 30;
// Headers, masks, a full palette and whatever gap a writer leaves before the pixels.
constexpr std::size_t kMaxNonPixelBytes = 64 * 1024;
// A run-length stream sets at most 255 pixels per two bytes; a picture much larger than its
// stream would be mostly pixels the file never gives, so a file claiming one is refused
// before the raster is allocated. Small pictures (up to 1M pixels) are always allowed, so
// sparse pictures drawn with "move" records still load.
constexpr std::size_t kRunLengthPixelsPerByte = 128;
constexpr std::size_t kRunLengthFreePixels = std::size_t(1) << 20;

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6;

std::uint32_t u16(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}
std::uint32_t u32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::int32_t s32(const unsigned char* p) {
    return std::int32_t(u32(p));
}

void put16(std::string& out, std::uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// One colour channel described by a bit mask, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0; // mask >> shift

    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (!mask)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        max = mask >> shift;
    }
    // v = round(field * 255 / max)
    std::uint32_t get(std::uint32_t px) const {
        if (!max)
            return 0;
        const std::uint64_t f = (px & mask) >> shift;
        return std::uint32_t((f * 255 + max / 2) / max);
    }
};

Error malformed(const std::string& why) {
    return Error{"BMP 文件格式错误：" + why};
}

// Run-length compressed rows (8 or 4 bits per pixel), bottom row first. Pixels the stream skips
// keep palette entry 0. A stream that ends before the picture does is truncated. Runs, literals
// and moves past the right edge are cut there: the column counter never passes w, so no count
// in the file can carry a write outside the raster.
Result<Raster> decodeRunLength(const unsigned char* p, std::size_t size, bool fourBits,
                               const Pixel* palette, int w, int h) {
    Raster out(w, h, palette[0]);
    std::size_t at = 0;
    int x = 0, y = 0; // 0 <= x <= w; y counts rows from the bottom, the loop stops at h
    Pixel* row = out.row(h - 1);
    while (y < h) {
        if (size - at < 2)
            return malformed("像素数据不完整");
        const unsigned count = p[at], value = p[at + 1];
        at += 2;
        if (count > 0) { // a run of one index, or of two alternating nibbles
            const int n = std::min(int(count), w - x);
            for (int i = 0; i < n; ++i)
                row[x + i] = palette[fourBits ? (i & 1 ? value & 0xF : value >> 4) : value];
            x += n;
        } else if (value == 0) { // end of row
            x = 0;
            if (++y < h)
                row = out.row(h - 1 - y);
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // move right and up
            if (size - at < 2)
                return malformed("像素数据不完整");
            x = std::min(x + int(p[at]), w);
            y += p[at + 1];
            at += 2;
            if (y < h)
                row = out.row(h - 1 - y);
        } else { // literal indices, padded to an even number of bytes
            const std::size_t bytes = fourBits ? (value + 1) / 2 : value;
            if (size - at < bytes)
                return malformed("像素数据不完整");
            const unsigned char* s = p + at;
            const int n = std::min(int(value), w - x);
            for (int i = 0; i < n; ++i)
                row[x + i] = palette[fourBits ? (i & 1 ? s[i / 2] & 0xF : s[i / 2] >> 4) : s[i]];
            x += n;
            at += bytes + (bytes & 1);
            at = std::min(at, size);
        }
    }
    return out;
}

} // namespace

Result<Raster> decodeBmp(const unsigned char* data, std::size_t size, const BmpLimits& limits) {
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M')
        return malformed("不是 BMP 文件");
    const std::uint32_t pixelOffset = u32(data + 10);
    const std::uint32_t headerSize = u32(data + 14);
    if (headerSize < 12 || headerSize > size - 14)
        return malformed("信息头不完整");
    const unsigned char* h = data + 14;

    std::int64_t width, height;
    std::uint32_t bpp, compression = kRgb, colorsUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    bool hasAlphaMask = false;
    std::size_t paletteEntryBytes = 4;
    std::size_t afterHeader = 14 + std::size_t(headerSize);
    if (headerSize == 12) { // the old OS/2 core header: 16-bit sizes, 3-byte palette entries
        width = u16(h + 4);
        height = std::int16_t(u16(h + 6));
        bpp = u16(h + 10);
        paletteEntryBytes = 3;
    } else {
        if (headerSize < 40)
            return malformed("不支持的信息头");
        width = s32(h + 4);
        height = s32(h + 8);
        bpp = u16(h + 14);
        compression = u32(h + 16);
        colorsUsed = u32(h + 32);
        if (compression == kBitfields || compression == kAlphaBitfields) {
            const std::size_t maskCount = compression == kAlphaBitfields ? 4 : 3;
            const unsigned char* m = h + 40;
            if (headerSize < 40 + 4 * maskCount) {
                // A plain 40-byte header is followed by the masks.
                if (afterHeader + 4 * maskCount > size)
                    return malformed("颜色掩码不完整");
                m = data + afterHeader;
                afterHeader += 4 * maskCount;
            }
            for (std::size_t i = 0; i < maskCount; ++i)
                masks[i] = u32(m + 4 * i);
            // Version 4 and 5 headers always carry an alpha mask.
            if (maskCount == 3 && headerSize >= 56)
                masks[3] = u32(h + 52);
            hasAlphaMask = masks[3] != 0;
        }
    }

    const bool topDown = height < 0;
    if (topDown)
        height = -height;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return malformed("图像尺寸无效（" + std::to_string(width) + " x " + std::to_string(height) +
                         "）");
    if (width > limits.maxWidth || height > limits.maxHeight)
        return malformed("图像过大（" + std::to_string(width) + " x " + std::to_string(height) +
                         "，最大 " + std::to_string(limits.maxWidth) + " x " +
                         std::to_string(limits.maxHeight) + "）");
    const bool paletted = bpp == 1 || bpp == 4 || bpp == 8;
    const bool runLength = compression == kRle8 || compression == kRle4;
    if (runLength) {
        if (bpp != (compression == kRle8 ? 8u : 4u))
            return malformed("压缩方式与颜色位数不符");
        if (topDown)
            return malformed("压缩的 BMP 不能自上而下存储");
    } else if (compression == kRgb) {
        if (!paletted && bpp != 16 && bpp != 24 && bpp != 32)
            return malformed("不支持的颜色位数 " + std::to_string(bpp));
    } else if (compression == kBitfields || compression == kAlphaBitfields) {
        if (bpp != 16 && bpp != 32)
            return malformed("颜色掩码只用于 16 或 32 位");
        if (!masks[0] && !masks[1] && !masks[2])
            return malformed("颜色掩码为空");
    } else {
        return malformed("不支持的压缩方式 " + std::to_string(compression));
    }

    // Pixel rows are padded to 4 bytes; the last row needs only its own bytes.
    const std::size_t rowBytes = (std::size_t(width) * bpp + 31) / 32 * 4;
    const std::size_t lastRowBytes = (std::size_t(width) * bpp + 7) / 8;
    if (pixelOffset < afterHeader || pixelOffset > size ||
        (!runLength && (size - pixelOffset) < rowBytes * std::size_t(height - 1) + lastRowBytes))
        return malformed("像素数据不完整");
    if (runLength &&
        std::size_t(width) * std::size_t(height) >
            std::max(kRunLengthFreePixels, (size - pixelOffset) * kRunLengthPixelsPerByte))
        return malformed("压缩数据太少，不足以描述 " + std::to_string(width) + " x " +
                         std::to_string(height) + " 的图像");

    // Palette: between the header and the pixels. Some writers store fewer entries than they
    // announce; keep what is there.
    Pixel palette[256];
    if (paletted) {
        const std::uint32_t maxColors = 1u << bpp;
        std::size_t count = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
        count = std::min(count, (pixelOffset - afterHeader) / paletteEntryBytes);
        if (count == 0)
            return malformed("调色板缺失");
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* e = data + afterHeader + i * paletteEntryBytes;
            palette[i] = makePixel(e[2], e[1], e[0]);
        }
        // Indices past the palette read as black rather than past the table.
        for (std::size_t i = count; i < 256; ++i)
            palette[i] = makePixel(0, 0, 0);
    }

    const int w = int(width), hgt = int(height);
    if (runLength)
        return decodeRunLength(data + pixelOffset, size - pixelOffset, bpp == 4, palette, w, hgt);
    Raster out(w, hgt);
    if (compression == kRgb && bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    bool anyAlpha = false;

    for (int y = 0; y < hgt; ++y) {
        const unsigned char* s = data + pixelOffset + rowBytes * std::size_t(y);
        Pixel* d = out.row(topDown ? y : hgt - 1 - y);
        switch (bpp) {
        case 1:
            for (int x = 0; x < w; ++x)
                d[x] = palette[(s[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < w; ++x)
                d[x] = palette[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
            break;
        case 8:
            for (int x = 0; x < w; ++x)
                d[x] = palette[s[x]];
            break;
        case 24: {
            // Four pixels from three little-endian words: B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3.
            int x = 0;
            for (; x + 4 <= w; x += 4, s += 12) {
                const std::uint32_t w0 = u32(s), w1 = u32(s + 4), w2 = u32(s + 8);
                d[x] = 0xFF000000u | (w0 & 0xFFFFFFu);
                d[x + 1] = 0xFF000000u | (w0 >> 24) | ((w1 & 0xFFFFu) << 8);
                d[x + 2] = 0xFF000000u | (w1 >> 16) | ((w2 & 0xFFu) << 16);
                d[x + 3] = 0xFF000000u | (w2 >> 8);
            }
            for (; x < w; ++x, s += 3)
                d[x] = makePixel(s[2], s[1], s[0]);
            break;
        }
        case 16:
            for (int x = 0; x < w; ++x, s += 2) {
                const std::uint32_t v = u16(s);
                const std::uint32_t a = hasAlphaMask ? alpha.get(v) : 255;
                anyAlpha |= a != 0;
                d[x] = makePixel(int(red.get(v)), int(green.get(v)), int(blue.get(v)), int(a));
            }
            break;
        case 32:
            if (compression == kRgb) {
                for (int x = 0; x < w; ++x, s += 4) {
                    d[x] = u32(s);
                    anyAlpha |= s[3] != 0;
                }
            } else {
                for (int x = 0; x < w; ++x, s += 4) {
                    const std::uint32_t v = u32(s);
                    const std::uint32_t a = hasAlphaMask ? alpha.get(v) : 255;
                    anyAlpha |= a != 0;
                    d[x] = makePixel(int(red.get(v)), int(green.get(v)), int(blue.get(v)), int(a));
                }
            }
            break;
        }
    }

    // An alpha channel that is zero everywhere is unused padding (most 32-bit writers leave it
    // so), not an invisible picture.
    const bool alphaPossible = bpp == 32 ? (compression == kRgb || hasAlphaMask) : hasAlphaMask;
    if (alphaPossible && !anyAlpha) {
        Pixel* p = out.data();
        for (std::size_t i = 0, n = out.pixelCount(); i < n; ++i)
            p[i] |= 0xFF000000u;
    }
    return out;
}

Result<Raster> readBmp(const std::string& path, const BmpLimits& limits) {
    // The largest file a picture within the limits needs: 32-bit rows need no padding.
    const std::size_t w = std::size_t(std::clamp(limits.maxWidth, 1, kMaxSide));
    const std::size_t h = std::size_t(std::clamp(limits.maxHeight, 1, kMaxSide));
    const std::size_t maxBytes = std::min(kMaxFileBytes, kMaxNonPixelBytes + w * h * 4);
    Result<std::string> bytes = readWholeFile(path, maxBytes);
    if (!bytes)
        return Error{bytes.error()};
    Result<Raster> r =
        decodeBmp(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), limits);
    if (!r)
        return Error{r.error() + "：" + path};
    return r;
}

Result<std::string> encodeBmp24(const Raster& r) {
    if (r.isNull())
        return Error{"没有可保存的图像"};
    const std::uint32_t w = std::uint32_t(r.width()), h = std::uint32_t(r.height());
    const std::size_t rowBytes = (std::size_t(w) * 3 + 3) / 4 * 4;
    const std::size_t imageBytes = rowBytes * h;
    if (imageBytes > kMaxFileBytes)
        return Error{"图像过大"};

    std::string out;
    out.reserve(54 + imageBytes);
    // File header.
    out += "BM";
    put32(out, std::uint32_t(54 + imageBytes));
    put32(out, 0);
    put32(out, 54);
    // BITMAPINFOHEADER: positive height = rows stored bottom-up; 2835 px/m = 72 dpi.
    put32(out, 40);
    put32(out, w);
    put32(out, h);
    put16(out, 1);
    put16(out, 24);
    put32(out, kRgb);
    put32(out, std::uint32_t(imageBytes));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);

    const std::size_t start = out.size();
    out.resize(start + imageBytes, '\0');
    for (std::uint32_t y = 0; y < h; ++y) {
        const Pixel* s = r.row(int(h - 1 - y));
        unsigned char* d = reinterpret_cast<unsigned char*>(out.data()) + start + rowBytes * y;
        for (std::uint32_t x = 0; x < w; ++x, d += 3) {
            d[0] = std::uint8_t(s[x]);
            d[1] = std::uint8_t(s[x] >> 8);
            d[2] = std::uint8_t(s[x] >> 16);
        }
    }
    return out;
}

Status writeBmp24(const std::string& path, const Raster& r) {
    Result<std::string> bytes = encodeBmp24(r);
    if (!bytes)
        return Status::failure(bytes.error() + "：" + path);
    return writeFileReplacing(path, *bytes);
}

} // namespace km
