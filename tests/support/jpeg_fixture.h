#pragma once
// JPEG files made in memory for tests and benchmarks (libjpeg-turbo's compressor), with an
// optional EXIF block carrying an orientation.
#include <cstdint>
#include <string>
#include <turbojpeg.h>

#include "platform/raster.h"

namespace km::test {

// The raster's B, G, R bytes at the given quality, full-resolution colour (4:4:4).
inline std::string encodeJpeg(const Raster& r, int quality = 100) {
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int rc =
        tjCompress2(tj, reinterpret_cast<const unsigned char*>(r.data()), r.width(), r.width() * 4,
                    r.height(), TJPF_BGRA, &out, &size, TJSAMP_444, quality, 0);
    std::string bytes = rc == 0 ? std::string(reinterpret_cast<char*>(out), size) : std::string();
    tjFree(out);
    tjDestroy(tj);
    return bytes;
}

// An APP1 "Exif" segment whose first IFD holds only the orientation tag, in Motorola ("MM")
// or Intel ("II") byte order, inserted right after the start-of-image marker.
inline std::string withExifOrientation(const std::string& jpeg, int orientation,
                                       bool bigEndian = true) {
    auto u16 = [&](std::string& s, unsigned v) {
        const char hi = char(v >> 8 & 0xFF), lo = char(v & 0xFF);
        s += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    };
    auto u32 = [&](std::string& s, std::uint32_t v) {
        if (bigEndian) {
            u16(s, v >> 16);
            u16(s, v & 0xFFFF);
        } else {
            u16(s, v & 0xFFFF);
            u16(s, v >> 16);
        }
    };
    std::string tiff = bigEndian ? "MM" : "II";
    u16(tiff, 42);
    u32(tiff, 8);                     // first IFD right after the header
    u16(tiff, 1);                     // one entry
    u16(tiff, 0x0112);                // Orientation
    u16(tiff, 3);                     // SHORT
    u32(tiff, 1);                     // one value
    u16(tiff, unsigned(orientation)); // value, left-justified in the 4-byte field
    u16(tiff, 0);
    u32(tiff, 0); // no next IFD
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = payload.size() + 2;
    std::string segment = "\xFF\xE1";
    segment.push_back(char(length >> 8));
    segment.push_back(char(length & 0xFF));
    segment += payload;
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

} // namespace km::test
