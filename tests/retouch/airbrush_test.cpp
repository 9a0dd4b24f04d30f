#include <gtest/gtest.h>

#include "compose/feature_image.h"
#include "retouch/airbrush.h"
#include "support/fixtures.h"

namespace km {
namespace {

TEST(Airbrush, DabIsRecolouredPremultipliedAndShrunkAtTheCorner) {
    test::TempDir dir;
    // A 5 x 5 dab whose alpha tells its column and row apart: 255 in column 3, 128 in column 4,
    // 0 elsewhere; the stored colour is replaced by the current one.
    Raster dab(5, 5, makePixel(9, 9, 9, 0));
    for (int y = 0; y < 5; ++y) {
        dab.set(3, y, makePixel(1, 2, 3, 255));
        dab.set(4, y, makePixel(4, 5, 6, 128));
    }
    ASSERT_TRUE(writeFeatureImage(dir.file("3.mmp"), dab).ok());
    Result<Raster> loaded = loadAirbrushDab(dir.file("3.mmp"), 0xC86432); // (200, 100, 50)
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // round(200 x 128 / 255) = 100, round(100 x 128 / 255) = 50, round(50 x 128 / 255) = 25
    EXPECT_EQ(loaded->at(4, 0), makePixel(100, 50, 25, 128));
    EXPECT_EQ(loaded->at(3, 2), makePixel(200, 100, 50, 255));
    EXPECT_EQ(loaded->at(0, 0), 0u);

    // At (1, 1): top-left (round(-1.5), round(-1.5)) = (-2, -2), drawn 4 x 4 with source columns
    // and rows 0, 1, 3, 4, so canvas column 0 takes dab column 3 and column 1 takes column 4.
    const Pixel white = makePixel(255, 255, 255);
    Raster canvas(3, 3, white);
    const Rect r = stampDab(canvas, *loaded, 1, 1);
    EXPECT_EQ(r, (Rect{-2, -2, 4, 4}));
    // Over white: 100 + round(255 x 127 / 255) = 227, 50 + 127 = 177, 25 + 127 = 152
    const Pixel full = makePixel(200, 100, 50), half = makePixel(227, 177, 152);
    const Pixel expected[3][3] = {{full, half, white}, {full, half, white}, {white, white, white}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(canvas.at(x, y), expected[y][x]) << x << "," << y;
}

TEST(Airbrush, UnreadableDabsAreReported) {
    test::TempDir dir;
    test::writeFileBytes(dir.file("short.mmp"), std::string(12, '\0'));
    for (const std::string& path : {dir.file("missing.mmp"), dir.file("short.mmp")}) {
        Result<Raster> r = loadAirbrushDab(path, 0);
        ASSERT_FALSE(r.ok()) << path;
        EXPECT_NE(r.error().find(path), std::string::npos) << r.error();
    }
}

} // namespace
} // namespace km
