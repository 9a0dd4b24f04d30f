/*
 * Tests picture decoding and encoding: JPEGs turned upright by their EXIF orientation and decoded
 * at a reduced DCT scale, PNG and BMP read back pixel for pixel, and bad or oversized input
 * refused with an error naming the file. In-memory bytes go through decodePicture via the local
 * decode helper, while files on disk go through readPicture, which tells formats apart by content.
 * Test pictures are built from plain blocks of colour so that lossy JPEG output can be checked
 * within a small tolerance.
 */
#include "platform/picture_file.h"

#include <cstdlib>
#include <string>
#include <vector>
#include <zlib.h>

#include <gtest/gtest.h>

#include "platform/bmp.h"
#include "platform/jpeg.h"
#include "platform/png.h"
#include "support/fixtures.h"
#include "support/jpeg_fixture.h"

namespace km {
namespace {

const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Wraps decodePicture for a byte string; a minimum size of 0 x 0 asks for the full stored size, as
// the last scale case shows.
Result<Raster> decode(const std::string& s, int minW = 0, int minH = 0) {
    return decodePicture(bytesOf(s), s.size(), minW, minH);
}

// Six 8 x 8 blocks, stored as   A B C
//                               D E F
constexpr Pixel kA = makePixel(220, 30, 30), kB = makePixel(30, 200, 40),
                kC = makePixel(40, 50, 220), kD = makePixel(230, 220, 40),
                kE = makePixel(30, 200, 210), kF = makePixel(200, 40, 200);

// Fills a 24 x 16 raster so that pixel (x, y) takes the block at row y / 8 and column x / 8; for
// example (17, 9) falls in block F.
Raster sixBlocks() {
    const Pixel blocks[2][3] = {{kA, kB, kC}, {kD, kE, kF}};
    Raster r(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            r.set(x, y, blocks[y / 8][x / 8]);
    return r;
}

// JPEG is lossy, so each colour channel may differ by up to 6, but alpha must stay fully opaque.
bool near(Pixel a, Pixel b) {
    return std::abs(pixelR(a) - pixelR(b)) <= 6 && std::abs(pixelG(a) - pixelG(b)) <= 6 &&
           std::abs(pixelB(a) - pixelB(b)) <= 6 && pixelA(a) == 255;
}

// Each orientation of the EXIF standard, with the blocks as the upright picture shows them.
TEST(PictureFile, JpegStandsUprightByItsExifOrientation) {
    struct Case {
        int orientation;
        bool bigEndian;
        std::vector<std::vector<Pixel>> upright; // rows of blocks
    };
    // Orientations 5 to 8 swap the sides, so their upright pictures have three rows of two blocks
    // (16 x 24) instead of two rows of three. Orientations 6 and 8 are also tried with
    // little-endian (II) EXIF data.
    const Case cases[] = {
        {1, true, {{kA, kB, kC}, {kD, kE, kF}}},    {2, true, {{kC, kB, kA}, {kF, kE, kD}}},
        {3, true, {{kF, kE, kD}, {kC, kB, kA}}},    {4, true, {{kD, kE, kF}, {kA, kB, kC}}},
        {5, true, {{kA, kD}, {kB, kE}, {kC, kF}}},  {6, true, {{kD, kA}, {kE, kB}, {kF, kC}}},
        {6, false, {{kD, kA}, {kE, kB}, {kF, kC}}}, {7, true, {{kF, kC}, {kE, kB}, {kD, kA}}},
        {8, true, {{kC, kF}, {kB, kE}, {kA, kD}}},  {8, false, {{kC, kF}, {kB, kE}, {kA, kD}}},
    };
    const std::string plain = test::encodeJpeg(sixBlocks());
    ASSERT_FALSE(plain.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation) +
                     (c.bigEndian ? " MM" : " II"));
        Result<Raster> r = decode(test::withExifOrientation(plain, c.orientation, c.bigEndian));
        ASSERT_TRUE(r.ok()) << r.error();
        const int rows = int(c.upright.size()), cols = int(c.upright[0].size());
        ASSERT_EQ(r->width(), cols * 8);
        ASSERT_EQ(r->height(), rows * 8);
        // Only the inner 6 x 6 pixels of each block are checked, which keeps the test off the
        // block edges where lossy coding mixes neighbouring colours.
        for (int by = 0; by < rows; ++by)
            for (int bx = 0; bx < cols; ++bx)
                for (int y = by * 8 + 1; y < by * 8 + 7; ++y)
                    for (int x = bx * 8 + 1; x < bx * 8 + 7; ++x)
                        ASSERT_TRUE(near(r->at(x, y), c.upright[std::size_t(by)][std::size_t(bx)]))
                            << "block " << bx << "," << by << " pixel " << x << "," << y;
    }
}

// A large JPEG decodes at the smallest DCT scale that still covers the size it is drawn at,
// measured on the upright picture.
TEST(PictureFile, LargeJpegDecodesAtTheSmallestCoveringScale) {
    struct Case {
        int storedW, storedH, orientation, minW, minH, wantW, wantH;
    };
    // Scales are n / 8 of the upright size; for 1000 x 1000 with 380 x 480 asked, 3 / 8 gives 375
    // rows, short of 480, so 4 / 8 gives 500 x 500. For 1600 x 1200 with 100 x 100 asked, 1 / 8
    // already gives 200 x 150.
    const Case cases[] = {
        {3040, 3840, 1, 380, 480, 380, 480}, // exactly an eighth
        {3840, 3040, 6, 380, 480, 380, 480}, // quarter-turned: the sides swap
        {1000, 1000, 1, 380, 480, 500, 500}, // four eighths: three would give 375 rows
        {300, 200, 1, 380, 480, 300, 200},   // smaller than asked: full size, never enlarged
        {1600, 1200, 1, 100, 100, 200, 150}, // one eighth is enough
        {1600, 1200, 1, 0, 0, 1600, 1200},   // no size asked: full size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedW) + "x" + std::to_string(c.storedH));
        Raster stored(c.storedW, c.storedH, makePixel(90, 120, 150));
        const std::string jpeg =
            test::withExifOrientation(test::encodeJpeg(stored, 90), c.orientation);
        Result<Raster> r = decode(jpeg, c.minW, c.minH);
        ASSERT_TRUE(r.ok()) << r.error();
        EXPECT_EQ(r->width(), c.wantW);
        EXPECT_EQ(r->height(), c.wantH);
        // The centre pixel must keep the flat colour, whatever the scale.
        EXPECT_TRUE(near(r->at(r->width() / 2, r->height() / 2), makePixel(90, 120, 150)));
    }
}

// 3 x 2, colour type 6 (RGBA), written independently of libpng:
//   (255,0,0,255) (0,255,0,128) (0,0,255,0)
//   (10,20,30,255) (200,100,50,255) (255,255,255,64)
const unsigned char kPng3x2[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d,
    0x74, 0x66, 0x1a, 0x00, 0x00, 0x00, 0x1d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x08, 0x1b, 0x40, 0x14, 0x03, 0x97, 0x88, 0xdc, 0xff, 0x13, 0x29,
    0x46, 0xff, 0x81, 0xc0, 0x01, 0x00, 0x7e, 0x99, 0x0b, 0x52, 0xe1, 0x3b, 0x1d, 0xdb, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const Pixel kPng3x2Pixels[6] = {makePixel(255, 0, 0, 255),    makePixel(0, 255, 0, 128),
                                makePixel(0, 0, 255, 0),      makePixel(10, 20, 30, 255),
                                makePixel(200, 100, 50, 255), makePixel(255, 255, 255, 64)};

TEST(PictureFile, PngKeepsEveryPixelWithStraightAlpha) {
    // The bytes must decode exactly, with alpha left straight rather than premultiplied, including
    // the fully transparent blue pixel.
    Result<Raster> r = decode(std::string(reinterpret_cast<const char*>(kPng3x2), sizeof kPng3x2));
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(r->width(), 3);
    ASSERT_EQ(r->height(), 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(r->at(i % 3, i / 3), kPng3x2Pixels[i]) << "pixel " << i;
}

TEST(PictureFile, PngWrittenThroughLibpngReadsBackExactly) {
    Raster r(3, 2);
    for (int i = 0; i < 6; ++i)
        r.set(i % 3, i / 3, kPng3x2Pixels[i]);
    test::TempDir dir;
    ASSERT_TRUE(writePng(dir.file("x.png"), r).ok());
    Result<Raster> back = readPicture(dir.file("x.png"));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, r);
    // Compressed, unlike a stored-block file of the same canvas.
    Raster flat(380, 480, makePixel(240, 240, 240));
    // A flat 380 x 480 canvas is 729600 bytes raw; the encoded file must be under a fiftieth of
    // that (14592 bytes), which uncompressed stored blocks could not reach.
    EXPECT_LT(encodePng(flat).size(), std::size_t(380 * 480 * 4 / 50));
}

TEST(PictureFile, OpaquePngIsWrittenWithoutAlphaAndReadsBackExactly) {
    Raster canvas(37, 23);
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            canvas.set(x, y, makePixel(x * 7 % 256, y * 11 % 256, (x * y) % 256));
    const std::string opaque = encodePng(canvas);
    // Byte 25 is the IHDR colour type: 8 signature bytes, 4 length bytes, the 4-byte chunk type,
    // then width, height and the bit depth come before it.
    ASSERT_GT(opaque.size(), 26u);
    EXPECT_EQ(opaque[25], 2) << "colour type RGB";
    Result<Raster> back = decode(opaque);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, canvas);
    // One pixel not opaque keeps the alpha channel.
    canvas.set(5, 5, makePixel(0, 0, 0, 0));
    EXPECT_EQ(encodePng(canvas)[25], 6) << "colour type RGBA";
}

// The file is written as a BMP under a .jpg name; readPicture must pick the decoder from the
// bytes.
TEST(PictureFile, BmpIsToldApartByItsBytesNotItsName) {
    Raster r(2, 2);
    r.set(0, 0, makePixel(1, 2, 3));
    r.set(1, 0, makePixel(4, 5, 6));
    r.set(0, 1, makePixel(7, 8, 9));
    r.set(1, 1, makePixel(10, 11, 12));
    test::TempDir dir;
    ASSERT_TRUE(writeBmp24(dir.file("photo.jpg"), r).ok());
    Result<Raster> back = readPicture(dir.file("photo.jpg"));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, r);
}

// Builds a PNG chunk: a big-endian 4-byte length of the data, the type and data, then a big-endian
// CRC-32 computed over type and data only, as the PNG format requires.
std::string pngChunk(const char* type, const std::string& data) {
    std::string out;
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(char(data.size() >> s & 0xFF));
    const std::string body = std::string(type, 4) + data;
    out += body;
    const std::uint32_t crc =
        std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(char(crc >> s & 0xFF));
    return out;
}

// A PNG that announces a picture of w x h (valid checksums, no pixel data).
std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    std::string ihdr;
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            ihdr.push_back(char(v >> s & 0xFF));
    // Bit depth 8, colour type 6 (RGBA), then zero compression, filter and interlace methods.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", "") +
           pngChunk("IEND", "");
}

// A JPEG whose frame header claims w x h.
std::string jpegClaiming(int w, int h) {
    std::string j = test::encodeJpeg(Raster(16, 16, makePixel(1, 2, 3)));
    // Overwrites the height and width fields of the first baseline frame header (marker FF C0):
    // after the marker come a 2-byte length and 1-byte precision, then big-endian height and
    // width.
    const std::size_t sof = j.find("\xFF\xC0");
    j[sof + 5] = char(h >> 8);
    j[sof + 6] = char(h & 0xFF);
    j[sof + 7] = char(w >> 8);
    j[sof + 8] = char(w & 0xFF);
    return j;
}

// A BMP whose header claims w x h.
std::string bmpClaiming(std::string bmp, std::uint32_t w, std::uint32_t h) {
    // Width and height sit at offsets 18 and 22 of the BMP header, little-endian, so byte i of
    // each value goes to offset + i.
    for (int i = 0; i < 4; ++i) {
        bmp[std::size_t(18 + i)] = char(w >> (8 * i) & 0xFF);
        bmp[std::size_t(22 + i)] = char(h >> (8 * i) & 0xFF);
    }
    return bmp;
}

TEST(PictureFile, BadTruncatedAndHugeFilesAreRefusedWithAReason) {
    const std::string jpeg = test::encodeJpeg(sixBlocks());
    const std::string png(reinterpret_cast<const char*>(kPng3x2), sizeof kPng3x2);
    Raster bmpPicture(4, 4, makePixel(9, 9, 9));
    test::TempDir dir;
    ASSERT_TRUE(writeBmp24(dir.file("b.bmp"), bmpPicture).ok());
    const std::string bmp = test::readFileBytes(dir.file("b.bmp"));
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    // Each case names a fragment that the error must contain. The 100000 x 100000 PNG only has to
    // name the format, while 16000 x 16000 must be refused for its size; the 4000 x 4000 JPEG has
    // a header size that its short data cannot fill.
    const Case cases[] = {
        {"empty", "", "空"},
        {"text", "hello, this is no picture", "不是"},
        {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2), "不完整"},
        {"jpeg header only", jpeg.substr(0, 20), "JPEG"},
        {"jpeg of 65000 x 65000", jpegClaiming(65000, 65000), "过大"},
        {"jpeg shorter than its header says", jpegClaiming(4000, 4000), "不完整"},
        {"png cut short", png.substr(0, png.size() - 20), "PNG"},
        {"png of 100000 x 100000", pngHeaderOnly(100000, 100000), "PNG"},
        {"png of 16000 x 16000", pngHeaderOnly(16000, 16000), "过大"},
        {"bmp cut short", bmp.substr(0, bmp.size() - 8), "不完整"},
        {"bmp of 9000 x 9000", bmpClaiming(bmp, 9000, 9000), "过大"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("bad.pic");
        test::writeFileBytes(path, c.bytes);
        // Every case is asked for at 380 x 480, and the error must also contain the file's path.
        Result<Raster> r = readPicture(path, 380, 480);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(r.error().find(c.says), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(path), std::string::npos) << r.error();
    }
    // A missing file is refused too, and its error names the file.
    Result<Raster> missing = readPicture(dir.file("none.jpg"));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("none.jpg"), std::string::npos);
}

} // namespace
} // namespace km
