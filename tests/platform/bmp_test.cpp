#include "platform/bmp.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dirlist.h"
#include "support/bmp_bytes.h"
#include "support/fixtures.h"

namespace km {
namespace {

using test::BmpSpec;
using test::buildBmp;
using test::put16;
using test::put32;

std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int c : v)
        s.push_back(char(c));
    return s;
}

std::string paletteOf(std::initializer_list<Pixel> colours) {
    std::string s;
    for (Pixel p : colours)
        s += bytes({pixelB(p), pixelG(p), pixelR(p), 0});
    return s;
}

Result<Raster> decode(const std::string& file) {
    return decodeBmp(reinterpret_cast<const unsigned char*>(file.data()), file.size());
}

constexpr Pixel kRed = makePixel(255, 0, 0), kGreen = makePixel(0, 255, 0),
                kBlue = makePixel(0, 0, 255), kWhite = makePixel(255, 255, 255),
                kBlack = makePixel(0, 0, 0);

// The picture every fixture below encodes, 3 x 2, top row first.
Raster expectedPicture(Pixel a, Pixel b, Pixel c, Pixel d, Pixel e, Pixel f) {
    Raster r(3, 2);
    r.set(0, 0, a);
    r.set(1, 0, b);
    r.set(2, 0, c);
    r.set(0, 1, d);
    r.set(1, 1, e);
    r.set(2, 1, f);
    return r;
}

struct DecodeCase {
    const char* name;
    BmpSpec def; // rows given top row first; the test stores them in file order
    Raster want;
};

std::vector<DecodeCase> decodeCases() {
    std::vector<DecodeCase> cases;
    // 1 bit: the leftmost pixel is the most significant bit. Top row 1 0 1, bottom row 0 1 1.
    cases.push_back(
        {"1 bit",
         {3, 2, 1, 0, 40, "", paletteOf({kBlue, kWhite}), {bytes({0xA0}), bytes({0x60})}},
         expectedPicture(kWhite, kBlue, kWhite, kBlue, kWhite, kWhite)});
    // 4 bits: the leftmost pixel is the high nibble. Indices 2 0 1 / 1 1 3.
    cases.push_back({"4 bits",
                     {3,
                      2,
                      4,
                      0,
                      40,
                      "",
                      paletteOf({kRed, kGreen, kBlue, kWhite}),
                      {bytes({0x20, 0x10}), bytes({0x11, 0x30})}},
                     expectedPicture(kBlue, kRed, kGreen, kGreen, kGreen, kWhite)});
    cases.push_back({"8 bits",
                     {3,
                      2,
                      8,
                      0,
                      40,
                      "",
                      paletteOf({kRed, kGreen, kBlue, kWhite}),
                      {bytes({3, 2, 1}), bytes({0, 0, 2})}},
                     expectedPicture(kWhite, kBlue, kGreen, kRed, kRed, kBlue)});
    cases.push_back(
        {"24 bits",
         {3,
          2,
          24,
          0,
          40,
          "",
          "",
          {bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}), bytes({10, 11, 12, 0, 0, 0, 255, 0, 0})}},
         expectedPicture(makePixel(3, 2, 1), makePixel(6, 5, 4), makePixel(9, 8, 7),
                         makePixel(12, 11, 10), kBlack, kBlue)});
    cases.push_back({"32 bits with alpha",
                     {3,
                      2,
                      32,
                      0,
                      40,
                      "",
                      "",
                      {bytes({1, 2, 3, 0, 4, 5, 6, 128, 7, 8, 9, 255}),
                       bytes({0, 0, 0, 0, 0, 0, 255, 10, 255, 0, 0, 255})}},
                     expectedPicture(makePixel(3, 2, 1, 0), makePixel(6, 5, 4, 128),
                                     makePixel(9, 8, 7, 255), makePixel(0, 0, 0, 0),
                                     makePixel(255, 0, 0, 10), makePixel(0, 0, 255, 255))});
    // Alpha bytes all zero: the usual unused padding byte, so the picture is opaque.
    cases.push_back({"32 bits, alpha unused",
                     {3,
                      2,
                      32,
                      0,
                      40,
                      "",
                      "",
                      {bytes({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}),
                       bytes({0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0})}},
                     expectedPicture(makePixel(3, 2, 1), makePixel(6, 5, 4), makePixel(9, 8, 7),
                                     kBlack, kRed, kBlue)});
    // Bit fields after a 40-byte header, red in the lowest byte, blue in the third.
    std::string rgbMasks;
    put32(rgbMasks, 0x000000FF);
    put32(rgbMasks, 0x0000FF00);
    put32(rgbMasks, 0x00FF0000);
    cases.push_back({"32 bits, bit fields",
                     {3,
                      2,
                      32,
                      3,
                      40,
                      "",
                      rgbMasks,
                      {bytes({1, 2, 3, 99, 4, 5, 6, 99, 7, 8, 9, 99}),
                       bytes({255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0})}},
                     expectedPicture(makePixel(1, 2, 3), makePixel(4, 5, 6), makePixel(7, 8, 9),
                                     kRed, kGreen, kBlue)});
    // Version 5 header: masks inside it, alpha in the top byte.
    std::string v5Masks;
    put32(v5Masks, 0x00FF0000);
    put32(v5Masks, 0x0000FF00);
    put32(v5Masks, 0x000000FF);
    put32(v5Masks, 0xFF000000);
    cases.push_back({"32 bits, version 5 header with alpha mask",
                     {3,
                      2,
                      32,
                      3,
                      124,
                      v5Masks,
                      "",
                      {bytes({1, 2, 3, 40, 4, 5, 6, 50, 7, 8, 9, 60}),
                       bytes({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255})}},
                     expectedPicture(makePixel(3, 2, 1, 40), makePixel(6, 5, 4, 50),
                                     makePixel(9, 8, 7, 60), kBlack, kBlack, kBlack)});
    // 16 bits without masks are 5-5-5; a 5-bit field f scales to round(f * 255 / 31).
    cases.push_back(
        {"16 bits, 5-5-5",
         {3,
          2,
          16,
          0,
          40,
          "",
          "",
          {bytes({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00}),
           bytes({0x10, 0x42, 0x00, 0x00, 0xFF, 0x7F})}},
         expectedPicture(kRed, kGreen, kBlue, makePixel(132, 132, 132), kBlack, kWhite)});
    std::string masks565;
    put32(masks565, 0xF800);
    put32(masks565, 0x07E0);
    put32(masks565, 0x001F);
    // Green has 6 bits here: 0x20 of 63 is round(32 * 255 / 63) = 130.
    cases.push_back({"16 bits, 5-6-5 bit fields",
                     {3,
                      2,
                      16,
                      3,
                      40,
                      "",
                      masks565,
                      {bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00}),
                       bytes({0x00, 0x04, 0x00, 0x00, 0xFF, 0xFF})}},
                     expectedPicture(kRed, kGreen, kBlue, makePixel(0, 130, 0), kBlack, kWhite)});
    return cases;
}

TEST(DecodeBmp, EveryFormatBottomUpAndTopDown) {
    for (const DecodeCase& c : decodeCases()) {
        for (bool topDown : {false, true}) {
            BmpSpec def = c.def;
            if (topDown)
                def.height = -def.height;
            else
                std::swap(def.rows[0], def.rows[1]); // bottom row stored first
            Result<Raster> r = decode(buildBmp(def));
            ASSERT_TRUE(r.ok()) << c.name << (topDown ? " top-down: " : ": ") << r.error();
            EXPECT_EQ(*r, c.want) << c.name << (topDown ? " top-down" : " bottom-up");
        }
    }
}

TEST(DecodeBmp, OldCoreHeaderWithThreeBytePalette) {
    // 12-byte header: size, 16-bit width and height, planes, bits per pixel; then B, G, R entries.
    std::string s = "BM";
    put32(s, 14 + 12 + 6 + 4);
    put32(s, 0);
    put32(s, 14 + 12 + 6);
    put32(s, 12);
    put16(s, 2);
    put16(s, 1);
    put16(s, 1);
    put16(s, 8);
    s += bytes({0, 0, 255, 255, 0, 0}); // red, blue
    s += bytes({1, 0, 0, 0});
    Result<Raster> r = decode(s);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->width(), 2);
    EXPECT_EQ(r->height(), 1);
    EXPECT_EQ(r->at(0, 0), kBlue);
    EXPECT_EQ(r->at(1, 0), kRed);
}

const std::string kRle8Stream =
    bytes({2, 0, 1, 2, 0, 0, // bottom row: two of index 0, one of index 2, end of row
           0, 3, 3, 1, 2, 0, // top row: three literal indices, padded to an even length
           0, 1, 0, 0});     // end of picture, then padding
const std::string kRle4Stream = bytes({3, 0x12, 0, 0, // bottom row: 1 2 1 alternating, end of row
                                       0, 3, 0x30, 0x30, // top row: literal 3 0 3
                                       0, 1});

BmpSpec runLengthSpec(int bpp, const std::string& stream, int width = 3, int height = 2) {
    return {
        width,   height, bpp, bpp == 8 ? 1u : 2u, 40, "", paletteOf({kRed, kGreen, kBlue, kWhite}),
        {stream}};
}

TEST(DecodeBmp, RunLengthCompressed) {
    Result<Raster> r8 = decode(buildBmp(runLengthSpec(8, kRle8Stream)));
    ASSERT_TRUE(r8.ok()) << r8.error();
    EXPECT_EQ(*r8, expectedPicture(kWhite, kGreen, kBlue, kRed, kRed, kBlue));
    Result<Raster> r4 = decode(buildBmp(runLengthSpec(4, kRle4Stream)));
    ASSERT_TRUE(r4.ok()) << r4.error();
    EXPECT_EQ(*r4, expectedPicture(kWhite, kRed, kWhite, kGreen, kBlue, kGreen));
}

TEST(DecodeBmp, RunLengthMoveAndOverlongRuns) {
    // One pixel at the bottom left, a move of 2 right and 1 up, one pixel there; a run longer
    // than the row is cut at the edge. Skipped pixels take palette entry 0 (red).
    const std::string stream = bytes({1, 1, 0, 2, 2, 1, 1, 3, 0, 0, 9, 2, 0, 1});
    Result<Raster> r = decode(buildBmp(runLengthSpec(8, stream, 4, 3)));
    ASSERT_TRUE(r.ok()) << r.error();
    Raster want(4, 3, kRed);
    want.set(0, 2, kGreen);
    want.set(3, 1, kWhite);
    for (int x = 0; x < 4; ++x)
        want.set(x, 0, kBlue); // the run of 9 on the top row
    EXPECT_EQ(*r, want);
}

TEST(DecodeBmp, RunLengthTruncatedOrMisusedIsRejected) {
    const std::string file = buildBmp(runLengthSpec(8, kRle8Stream));
    // The last two bytes are padding after the end-of-picture mark.
    ASSERT_TRUE(decode(file.substr(0, file.size() - 2)).ok());
    for (std::size_t n = 0; n < file.size() - 2; ++n)
        EXPECT_FALSE(decode(file.substr(0, n)).ok()) << "cut to " << n << " bytes";
    BmpSpec topDown = runLengthSpec(8, kRle8Stream);
    topDown.height = -2;
    EXPECT_FALSE(decode(buildBmp(topDown)).ok());
}

TEST(DecodeBmp, RowPaddingIsSkipped) {
    // 5 pixels of 24 bits: 15 bytes + 1 padding byte per row.
    BmpSpec def{5, 2, 24, 0, 40, "", "", {}};
    def.rows = {std::string(15, char(0x11)), std::string(15, char(0x22))};
    Result<Raster> r = decode(buildBmp(def));
    ASSERT_TRUE(r.ok()) << r.error();
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(r->at(x, 0), makePixel(0x22, 0x22, 0x22)) << x;
        EXPECT_EQ(r->at(x, 1), makePixel(0x11, 0x11, 0x11)) << x;
    }
}

TEST(DecodeBmp, EveryTruncationIsRejected) {
    // 4 pixels of 24 bits fill their rows exactly, so every byte of the file is needed.
    BmpSpec def{4, 3, 24, 0, 40, "", "", {}};
    def.rows.assign(3, std::string(12, char(0x7F)));
    const std::string file = buildBmp(def);
    ASSERT_TRUE(decode(file).ok());
    for (std::size_t n = 0; n < file.size(); ++n) {
        const std::string cut = file.substr(0, n);
        Result<Raster> r = decode(cut);
        EXPECT_FALSE(r.ok()) << "cut to " << n << " bytes";
        if (!r.ok()) {
            EXPECT_FALSE(r.error().empty());
        }
    }
}

TEST(DecodeBmp, MalformedHeadersAreRejected) {
    struct Case {
        const char* name;
        BmpSpec def;
    };
    const std::string row(12, '\0');
    const std::string pal = paletteOf({kRed, kBlue});
    const Case cases[] = {
        {"width 0", {0, 1, 24, 0, 40, "", "", {row}}},
        {"height 0", {4, 0, 24, 0, 40, "", "", {}}},
        {"negative width", {-4, 1, 24, 0, 40, "", "", {row}}},
        {"width beyond the limit", {20000, 1, 24, 0, 40, "", "", {row}}},
        {"huge height, few bytes", {16384, 16384, 24, 0, 40, "", "", {row}}},
        {"7 bits per pixel", {4, 1, 7, 0, 40, "", pal, {row}}},
        {"8-bit runs on 4 bits", {4, 1, 4, 1, 40, "", pal, {row}}},
        {"4-bit runs on 8 bits", {4, 1, 8, 2, 40, "", pal, {row}}},
        {"unknown compression", {4, 1, 24, 9, 40, "", "", {row}}},
        {"bit fields on 24 bits", {4, 1, 24, 3, 40, "", std::string(12, '\xFF'), {row}}},
        {"empty bit fields", {4, 1, 32, 3, 40, "", std::string(12, '\0'), {row + row}}},
        {"header too short", {4, 1, 24, 0, 20, "", "", {row}}},
    };
    for (const Case& c : cases) {
        Result<Raster> r = decode(buildBmp(c.def));
        EXPECT_FALSE(r.ok()) << c.name;
    }
    EXPECT_FALSE(decode("BM").ok());
    EXPECT_FALSE(decode(std::string(60, 'x')).ok());
}

TEST(DecodeBmp, PixelOffsetPastTheEndIsRejected) {
    BmpSpec def{4, 1, 24, 0, 40, "", "", {std::string(12, '\0')}};
    std::string file = buildBmp(def);
    file[10] = char(0xF0); // pixel data offset 240 in a 66-byte file
    EXPECT_FALSE(decode(file).ok());
}

TEST(DecodeBmp, PaletteIndexBeyondThePaletteReadsBlack) {
    BmpSpec def{2, 1, 8, 0, 40, "", paletteOf({kRed, kGreen}), {bytes({1, 200})}};
    std::string file = buildBmp(def);
    file[14 + 32] = 2; // two colours used
    Result<Raster> r = decode(file);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->at(0, 0), kGreen);
    EXPECT_EQ(r->at(1, 0), kBlack);
}

TEST(WriteBmp24, RoundTripAndHeader) {
    test::TempDir dir;
    Raster pic(3, 2);
    for (int i = 0; i < 6; ++i)
        pic.set(i % 3, i / 3, makePixel(i * 40, 200 - i * 30, i * 5 + 1));
    const std::string path = dir.file("a.bmp");
    ASSERT_TRUE(writeBmp24(path, pic).ok());

    const std::string file = test::readFileBytes(path);
    // 3 pixels x 3 bytes = 9, padded to 12, two rows, after a 54-byte header.
    ASSERT_EQ(file.size(), 54u + 24u);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(file[at])) |
               std::uint32_t(std::uint8_t(file[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(file[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(file[at + 3])) << 24;
    };
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), 78u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 3u);
    EXPECT_EQ(u32(22), 2u); // positive: bottom-up
    EXPECT_EQ(u32(28) & 0xFFFF, 24u);
    EXPECT_EQ(u32(38), 2835u);
    EXPECT_EQ(u32(42), 2835u);
    // The first stored pixel is the bottom-left one.
    EXPECT_EQ(std::uint8_t(file[54]), pixelB(pic.at(0, 1)));
    EXPECT_EQ(std::uint8_t(file[56]), pixelR(pic.at(0, 1)));

    Result<Raster> back = readBmp(path);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, pic);
}

TEST(WriteBmp24, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = dir.file("hx1.bmp");
    ASSERT_TRUE(writeBmp24(path, Raster(4, 4, kRed)).ok());
    ASSERT_TRUE(writeBmp24(path, Raster(2, 3, kBlue)).ok());
    Result<Raster> back = readBmp(path);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, Raster(2, 3, kBlue));
    EXPECT_EQ(listFiles(dir.path()), std::vector<std::string>{"hx1.bmp"});
}

TEST(WriteBmp24, FailureIsReported) {
    test::TempDir dir;
    Status s = writeBmp24(dir.file("missing/a.bmp"), Raster(2, 2, kRed));
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.message.find("missing/a.bmp"), std::string::npos) << s.message;
    EXPECT_FALSE(writeBmp24(dir.file("empty.bmp"), Raster()).ok());
    EXPECT_FALSE(fileExists(dir.file("empty.bmp")));
}

TEST(ReadBmp, MissingFileNamesThePath) {
    test::TempDir dir;
    Result<Raster> r = readBmp(dir.file("nope.bmp"));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("nope.bmp"), std::string::npos) << r.error();
    EXPECT_FALSE(readBmp(dir.path()).ok()); // a folder
}

// Records that push the column counter far past the row: the decoder must cut them at the edge
// however many there are (enough here to wrap a 32-bit counter), never writing outside.
TEST(DecodeBmp, RunLengthCountersNeverLeaveTheRaster) {
    // 2^31 / 254 records of 254 or more columns pass any 32-bit column counter.
    const std::size_t wrap = (std::size_t(1) << 31) / 254 + 2;
    struct Case {
        const char* name;
        int bpp;
        std::string record; // repeated on the bottom row
        std::size_t repeat;
        Pixel bottom; // what the bottom row holds afterwards
    };
    const Case cases[] = {
        {"runs of 255, 8 bits", 8, bytes({255, 1}), wrap, kGreen},
        {"runs of 255, 4 bits", 4, bytes({255, 0x11}), wrap, kGreen},
        {"moves right by 255", 8, bytes({0, 2, 255, 0}), wrap, kRed},
        {"literals longer than the row", 8, bytes({0, 6, 2, 2, 2, 2, 2, 2}), 3, kBlue},
        {"literals longer than the row, 4 bits", 4, bytes({0, 6, 0x22, 0x22, 0x22, 0}), 3, kBlue},
    };
    for (const Case& c : cases) {
        std::string stream;
        stream.reserve(c.record.size() * c.repeat + 8);
        for (std::size_t i = 0; i < c.repeat; ++i)
            stream += c.record;
        // End of row, then two white pixels on the top row, end of picture.
        stream += bytes({0, 0, 2, c.bpp == 4 ? 0x33 : 3, 0, 1});
        Result<Raster> r = decode(buildBmp(runLengthSpec(c.bpp, stream, 4, 2)));
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.error();
        Raster want(4, 2, kRed);
        for (int x = 0; x < 4; ++x)
            want.set(x, 1, c.bottom);
        want.set(0, 0, kWhite);
        want.set(1, 0, kWhite);
        EXPECT_EQ(*r, want) << c.name;
    }
}

// A header alone must not make the reader allocate the picture it claims.
TEST(DecodeBmp, HugeRunLengthPictureFromAFewBytesIsRefusedUnallocated) {
    const std::string bomb = buildBmp(runLengthSpec(8, bytes({0, 1}), 16384, 16384));
    ASSERT_LT(bomb.size(), 100u);
    EXPECT_TRUE(test::succeedsWithinMemory(std::size_t(64) << 20, [&] {
        Result<Raster> r = decode(bomb);
        return !r.ok() && r.error().find("16384 x 16384") != std::string::npos;
    }));
    // A small sparse picture drawn with an early end of picture still loads.
    Result<Raster> sparse = decode(buildBmp(runLengthSpec(8, bytes({2, 3, 0, 1}), 1000, 1000)));
    ASSERT_TRUE(sparse.ok()) << sparse.error();
    Raster want(1000, 1000, kRed);
    want.set(0, 999, kWhite);
    want.set(1, 999, kWhite);
    EXPECT_EQ(*sparse, want);
}

TEST(DecodeBmp, CallersLimitIsCheckedBeforeThePixels) {
    // 1 bit, 381 x 2: every row 48 bytes, all index 1.
    BmpSpec wide{381, 2, 1, 0, 40, "", paletteOf({kBlue, kWhite}), {}};
    wide.rows = {std::string(48, char(0xFF)), std::string(48, char(0xFF))};
    const std::string file = buildBmp(wide);
    ASSERT_TRUE(decode(file).ok());
    const BmpLimits canvas{380, 480};
    Result<Raster> r =
        decodeBmp(reinterpret_cast<const unsigned char*>(file.data()), file.size(), canvas);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("381 x 2"), std::string::npos) << r.error();

    // The 1-bit 16384 x 16384 header that once took a gigabyte is refused from the header.
    BmpSpec huge{16384, 16384, 1, 0, 40, "", paletteOf({kBlue, kWhite}), {}};
    const std::string header = buildBmp(huge);
    EXPECT_TRUE(test::succeedsWithinMemory(std::size_t(16) << 20, [&] {
        return !decodeBmp(reinterpret_cast<const unsigned char*>(header.data()), header.size(),
                          canvas)
                    .ok();
    }));
}

TEST(ReadBmp, ReadsNoMoreThanAPictureWithinTheLimitsCanTake) {
    test::TempDir dir;
    BmpSpec small{3, 2, 8, 0, 40, "", paletteOf({kRed, kGreen, kBlue, kWhite}), {}};
    small.rows = {bytes({3, 2, 1}), bytes({0, 0, 2})};
    const BmpLimits tiny{4, 4};
    const std::string path = dir.file("padded.bmp");
    // Trailing bytes are allowed up to what a 4 x 4 picture could need with its headers.
    test::writeFileBytes(path, buildBmp(small) + std::string(1000, '\0'));
    Result<Raster> fits = readBmp(path, tiny);
    ASSERT_TRUE(fits.ok()) << fits.error();
    EXPECT_EQ(*fits, expectedPicture(kRed, kRed, kBlue, kWhite, kBlue, kGreen));
    test::writeFileBytes(path, buildBmp(small) + std::string(200 * 1024, '\0'));
    EXPECT_FALSE(readBmp(path, tiny).ok());
    EXPECT_TRUE(readBmp(path).ok());
}

} // namespace
} // namespace km
