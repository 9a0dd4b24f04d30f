#pragma once
// BMP files built byte by byte, for the tests and the fuzzing seeds: any header size, palette
// or masks, compression and rows, including the malformed ones a reader must refuse.
#include <cstdint>
#include <string>
#include <vector>

namespace km::test {

inline void put16(std::string& s, std::uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8 & 0xFF));
}
inline void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A BMP file in memory: file header, BITMAPINFOHEADER (or a larger one), extra bytes (masks or
// palette), then the given pixel rows in file order, each padded to 4 bytes.
struct BmpSpec {
    int width = 0, height = 0; // height < 0: top-down
    int bpp = 24;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    std::string headerTail; // bytes of a header longer than 40
    std::string extra;      // masks or palette after the header
    std::vector<std::string> rows;
};

inline std::string buildBmp(const BmpSpec& b) {
    std::string pixels;
    for (std::string row : b.rows) {
        while (row.size() % 4)
            row.push_back('\0');
        pixels += row;
    }
    const std::uint32_t offset = 14 + b.headerSize + std::uint32_t(b.extra.size());
    std::string s = "BM";
    put32(s, offset + std::uint32_t(pixels.size()));
    put32(s, 0);
    put32(s, offset);
    put32(s, b.headerSize);
    put32(s, std::uint32_t(b.width));
    put32(s, std::uint32_t(b.height));
    put16(s, 1);
    put16(s, std::uint32_t(b.bpp));
    put32(s, b.compression);
    put32(s, std::uint32_t(pixels.size()));
    put32(s, 2835);
    put32(s, 2835);
    put32(s, 0);
    put32(s, 0);
    s += b.headerTail;
    s.resize(14 + b.headerSize, '\0');
    return s + b.extra + pixels;
}

} // namespace km::test
