/*
 * Tests the feature-image reader and writer against hand-built files. Each file has a 20-byte
 * header with width and height as little-endian 16-bit values at offsets 14 and 16. Then come four
 * bytes per pixel in blue, green, red, alpha order, with the bottom row stored first. The header
 * and pixel helpers build these bytes directly. The tests check loadFeatureImage's row flip and
 * premultiplication, and the straight reader's round trip with writeFeatureImage. They also check
 * how readFeatureFile copes with large files and trailing bytes, and that malformed input fails
 * with a message naming the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utility>

#include "compose/feature_image.h"
#include "platform/blend.h"
#include "support/fixtures.h"

namespace km {
namespace {

// Builds 20 zero bytes and fills in only width and height, low byte first. Values past 16 bits
// lose their high bits, and a width of -3 is stored as its low two's-complement bytes 0xFD, 0xFF.
std::string header(int w, int h) {
    std::string b(20, '\0');
    b[14] = char(w & 0xFF);
    b[15] = char((w >> 8) & 0xFF);
    b[16] = char(h & 0xFF);
    b[17] = char((h >> 8) & 0xFF);
    return b;
}

// Returns one pixel's four bytes in the order the file stores them: blue, green, red, alpha.
std::string pixel(int r, int g, int b, int a) {
    return {char(b), char(g), char(r), char(a)};
}

TEST(FeatureImage, FirstStoredRowIsTheBottomRow) {
    test::TempDir dir;
    const std::string path = dir.file("a.mmp");
    // 2 x 2: stored bottom row (red, green), then top row (blue, white)
    test::writeFileBytes(path, header(2, 2) + pixel(255, 0, 0, 255) + pixel(0, 255, 0, 255) +
                                   pixel(0, 0, 255, 255) + pixel(255, 255, 255, 255));
    Result<Raster> r = loadFeatureImage(path);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->at(0, 1), makePixel(255, 0, 0)); // bottom-left
    EXPECT_EQ(r->at(1, 1), makePixel(0, 255, 0));
    EXPECT_EQ(r->at(0, 0), makePixel(0, 0, 255)); // top-left
    EXPECT_EQ(r->at(1, 0), makePixel(255, 255, 255));
}

TEST(FeatureImage, PremultipliesOnLoad) {
    test::TempDir dir;
    const std::string path = dir.file("p.mmp");
    test::writeFileBytes(path, header(3, 1) + pixel(50, 100, 200, 128) + pixel(7, 8, 9, 255) +
                                   pixel(200, 200, 200, 0));
    Result<Raster> r = loadFeatureImage(path);
    ASSERT_TRUE(r.ok()) << r.error();
    // blue 200 -> 100, green 100 -> 50, red 50 -> 25
    EXPECT_EQ(r->at(0, 0), makePixel(25, 50, 100, 128));
    EXPECT_EQ(r->at(1, 0), makePixel(7, 8, 9, 255));
    // Alpha 0 zeroes the colour channels, so the stored 200s come back as 0.
    EXPECT_EQ(r->at(2, 0), makePixel(0, 0, 0, 0));
}

TEST(FeatureImage, PathWithTrailingBlanksOpensTheSameFile) {
    test::TempDir dir;
    const std::string path = dir.file("b.mmp");
    test::writeSolidMmp(path, 2, 3, makePixel(1, 2, 3, 255));
    // Five blanks are appended to the path, and the load still has to open b.mmp and report its 2
    // x 3 size.
    Result<Raster> r = loadFeatureImage(path + "     ");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->width(), 2);
    EXPECT_EQ(r->height(), 3);
}

TEST(FeatureImage, WriteThenReadRoundTrips) {
    test::TempDir dir;
    Raster img(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            img.set(x, y, makePixel(x * 40, y * 90, 7, 100 + x));
    ASSERT_TRUE(writeFeatureImage(dir.file("c.mmp"), img));
    // The straight reader skips premultiplication, so alphas 100 to 102 come back as written and
    // the whole raster can compare equal.
    Result<Raster> back = readFeatureImageStraight(dir.file("c.mmp"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, img);
}

TEST(FeatureImage, MalformedFilesAreErrors) {
    test::TempDir dir;
    // Each file breaks one rule: a header under 20 bytes, zero width, negative width, 5000 x 5000
    // with no pixels, and 4 x 4 needing 64 pixel bytes but holding 63.
    test::writeFileBytes(dir.file("short-header.mmp"), std::string(10, '\0'));
    test::writeFileBytes(dir.file("zero-width.mmp"), header(0, 5));
    test::writeFileBytes(dir.file("negative.mmp"), header(-3, 5) + std::string(60, '\0'));
    test::writeFileBytes(dir.file("huge.mmp"), header(5000, 5000));
    test::writeFileBytes(dir.file("truncated.mmp"), header(4, 4) + std::string(4 * 4 * 4 - 1, 'x'));
    // A directory and a FIFO carry the .mmp name without being regular files, and missing.mmp is
    // never created.
    std::filesystem::create_directories(dir.file("folder.mmp"));
    // A FIFO with no writer would block an ordinary open for ever.
    ASSERT_EQ(::mkfifo(dir.file("fifo.mmp").c_str(), 0600), 0);
    for (const char* name : {"short-header.mmp", "zero-width.mmp", "negative.mmp", "huge.mmp",
                             "truncated.mmp", "folder.mmp", "missing.mmp", "fifo.mmp"}) {
        Result<Raster> r = loadFeatureImage(dir.file(name));
        EXPECT_FALSE(r.ok()) << name;
        if (!r.ok())
            EXPECT_NE(r.error().find(name), std::string::npos) << "message names the file";
    }
}

TEST(FeatureImage, PicturesOfEverySizeReadWholeWhateverFollowsThem) {
    // Small, and larger than what the reader takes in its first read (4 MB), each with bytes
    // after its pixels that are not part of the picture.
    test::TempDir dir;
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{1200, 1000}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        Raster img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.set(x, y, makePixel(x % 251, y % 241, (x * y) % 239, (x + 3 * y) % 256));
        // 1200 x 1000 needs 4,800,000 pixel bytes, which is past the first 4 MB read, so the
        // reader has to keep reading to get the whole picture.
        const std::string path = dir.file("big.mmp");
        ASSERT_TRUE(writeFeatureImage(path, img));
        // Appends 4099 bytes after the pixels, which the reader must leave out of the picture.
        std::ofstream(path, std::ios::binary | std::ios::app) << std::string(4099, '\x7f');
        Result<FeatureFile> straight = readFeatureFile(path, false);
        ASSERT_TRUE(straight.ok()) << straight.error();
        EXPECT_EQ(straight->pixels, img);
        // With premultiplication on, the pixels must equal a copy premultiplied by the same
        // function, and the spans must equal those SpannedRaster::of computes from that copy.
        Result<FeatureFile> pre = readFeatureFile(path, true);
        ASSERT_TRUE(pre.ok()) << pre.error();
        Raster want = img;
        premultiply(want);
        EXPECT_EQ(pre->pixels, want);
        EXPECT_EQ(pre->spans, SpannedRaster::of(want).spans);
    }
}

TEST(FeatureImage, HeaderClaimingTheLargestPictureAllocatesNothing) {
    test::TempDir dir;
    // 4096 x 4096 would be 64 MB of pixels; the file holds one row.
    const std::string path = dir.file("claims.mmp");
    test::writeFileBytes(path, header(4096, 4096) + std::string(4096 * 4, 'x'));
    // The load runs under a 16 MB cap (16 << 20 bytes). It passes only if the short file is
    // rejected, naming claims.mmp, without reserving the 64 MB the header claims.
    EXPECT_TRUE(test::succeedsWithinMemory(std::size_t(16) << 20, [&] {
        Result<Raster> r = loadFeatureImage(path);
        return !r.ok() && r.error().find("claims.mmp") != std::string::npos;
    }));
}

} // namespace
} // namespace km
