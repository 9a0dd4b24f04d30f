#include "platform/png.h"

#include <array>
#include <cstdint>

#include "platform/file_io.h"

namespace km {

namespace {

const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

std::uint32_t crc32(const std::string& bytes, std::size_t from) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = crcTable()[(c ^ std::uint8_t(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(char((v >> s) & 0xFF));
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, std::uint32_t(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out += data;
    put32(out, crc32(out, start));
}

} // namespace

std::string encodePng(const Raster& r) {
    // Raw scanlines: filter byte 0, then R, G, B, A.
    std::string raw;
    raw.reserve(std::size_t(r.height()) * (std::size_t(r.width()) * 4 + 1));
    for (int y = 0; y < r.height(); ++y) {
        raw.push_back(0);
        const Pixel* row = r.row(y);
        for (int x = 0; x < r.width(); ++x) {
            raw.push_back(char(pixelR(row[x])));
            raw.push_back(char(pixelG(row[x])));
            raw.push_back(char(pixelB(row[x])));
            raw.push_back(char(pixelA(row[x])));
        }
    }

    // zlib stream of stored deflate blocks (at most 65535 bytes each) and an Adler-32.
    std::string z = {char(0x78), char(0x01)};
    std::uint32_t a = 1, b = 0;
    for (std::size_t pos = 0; pos < raw.size() || pos == 0;) {
        const std::size_t len = std::min<std::size_t>(65535, raw.size() - pos);
        const bool last = pos + len >= raw.size();
        z.push_back(char(last ? 1 : 0));
        z.push_back(char(len & 0xFF));
        z.push_back(char(len >> 8));
        z.push_back(char(~len & 0xFF));
        z.push_back(char((~len >> 8) & 0xFF));
        z.append(raw, pos, len);
        for (std::size_t i = pos; i < pos + len; ++i) {
            a = (a + std::uint8_t(raw[i])) % 65521;
            b = (b + a) % 65521;
        }
        pos += len;
        if (last)
            break;
    }
    put32(z, (b << 16) | a);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, std::uint32_t(r.width()));
    put32(ihdr, std::uint32_t(r.height()));
    ihdr += {char(8), char(6), char(0), char(0), char(0)}; // 8-bit RGBA, no interlace
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

Status writePng(const std::string& path, const Raster& r) {
    return writeFileReplacing(path, encodePng(r));
}

} // namespace km
