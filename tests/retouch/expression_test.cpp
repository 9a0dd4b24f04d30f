#include <gtest/gtest.h>

#include "platform/bilinear.h"
#include "platform/blend.h"
#include "retouch/expression.h"

namespace km {
namespace {

// A canvas whose every channel changes along both axes, non-linearly, so any wrong sample
// position shows as a different colour.
Raster patternCanvas() {
    Raster r(380, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 380; ++x)
            r.set(x, y, makePixel((x * 7 + y * 3) % 256, (x * x / 5 + y) % 256, (x ^ y) & 255));
    return r;
}

Canvas canvasShowing(const Raster& picture) {
    Canvas c;
    c.Pichuaban.assign(picture);
    c.Pichuaban1.assign(picture);
    return c;
}

struct Box {
    int x0, x1, y0, y1;
    bool operator==(const Box&) const = default;
};

Box levelBox(const Raster& m, int level) {
    Box b{m.width(), -1, m.height(), -1};
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (pixelR(m.at(x, y)) >= level)
                b = {std::min(b.x0, x), std::max(b.x1, x), std::min(b.y0, y), std::max(b.y1, y)};
    return b;
}

TEST(ExpressionMasks, EachWeightLevelSpansItsTableBounds) {
    struct Row {
        ExpressionMask mask;
        int w, h;
        Box at200, at100, at20;
    };
    const Row rows[] = {
        {ExpressionMask::Mouth, 100, 50, {6, 93, 12, 42}, {2, 96, 6, 45}, {0, 99, 2, 49}},
        {ExpressionMask::WorryEyes, 90, 65, {12, 76, 13, 42}, {7, 81, 6, 46}, {2, 85, 0, 49}},
        {ExpressionMask::RoundEyes, 90, 65, {15, 73, 16, 40}, {9, 78, 10, 45}, {3, 83, 4, 49}},
        {ExpressionMask::AngerLeft, 90, 65, {20, 81, 13, 55}, {12, 85, 4, 58}, {5, 88, 0, 61}},
        {ExpressionMask::AngerRight, 90, 65, {8, 69, 13, 55}, {4, 77, 4, 58}, {1, 84, 0, 61}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.mask));
        const Raster& m = expressionMask(r.mask);
        ASSERT_EQ(m.width(), r.w);
        ASSERT_EQ(m.height(), r.h);
        EXPECT_EQ(levelBox(m, 200), r.at200);
        EXPECT_EQ(levelBox(m, 100), r.at100);
        EXPECT_EQ(levelBox(m, 20), r.at20);
        EXPECT_EQ(levelBox(m, 253), (Box{r.w, -1, r.h, -1})) << "peak above 252";
        EXPECT_NE(levelBox(m, 252), (Box{r.w, -1, r.h, -1})) << "peak below 252";
    }
    const Raster& left = expressionMask(ExpressionMask::AngerLeft);
    const Raster& right = expressionMask(ExpressionMask::AngerRight);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 90; ++x)
            ASSERT_EQ(right.at(x, y), left.at(89 - x, y)) << x << "," << y;
}

// One canvas pixel after an expression: the warped colour, taken from C0 at (sx, sy), blended
// with the weight of the mask at (mx, my).
struct Point {
    const char* what;
    Expression e;
    int x, y;      // canvas
    double sx, sy; // sample of C0, from the warp tables
    ExpressionMask mask;
    int mx, my; // mask pixel
};

TEST(Expressions, ChosenPixelsFollowTheWarpTables) {
    const Point points[] = {
        // Mouth: i = -30, j = 90 lands on (160, 290).
        {"joy mouth", Expression::Joy, 160, 290, 190 + 0.9 * -30,
         200 + 8 + 0.8 * 90 + 900 / 200.0 + 8100 / 800.0, ExpressionMask::Mouth, 20, 25},
        {"anger mouth", Expression::Anger, 160, 290, 190 - 30,
         200 + 8 + 0.8 * 90 + 8100 / 800.0 - 900 / 400.0, ExpressionMask::Mouth, 20, 25},
        {"worry mouth", Expression::Worry, 215, 270, 190 + 25,
         200 + 8 + 0.8 * 70 + 4900 / 800.0 - 625 / 200.0, ExpressionMask::Mouth, 75, 5},
        // Joy left eye, i = 0, j = 30: D = (50, 30), blended 7 rows lower.
        {"joy left eye", Expression::Joy, 150, 197, 100 + 50, 160 + 6 + 30 + 900 / 700.0,
         ExpressionMask::RoundEyes, 50, 30},
        // Row 5 of the joy scratch is never warped: the block copy, 7 rows lower.
        {"joy unwarped row", Expression::Joy, 145, 172, 145, 165, ExpressionMask::RoundEyes, 45, 5},
        // Sadness right eye, i = 10, j = 20: D = (50, 22).
        {"sadness right eye", Expression::Sadness, 240, 189, 190 + 40 + 9.55,
         160 + 6 + 20 + 400 / 700.0 + 100 / 200.0, ExpressionMask::RoundEyes, 50, 22},
        {"sadness unwarped row", Expression::Sadness, 145, 175, 145, 168, ExpressionMask::RoundEyes,
         45, 8},
        // Anger right eye, i = 50, j = 20: D = (44, 20).
        {"anger right eye", Expression::Anger, 234, 187, 190 + 50 - 20 / 9.0,
         160 + 0.85 * (6 + 20 + 400 / 700.0 + 50 / 9.0), ExpressionMask::AngerRight, 44, 20},
        // Anger left eye, i = -40, j = 30: D = (56, 30).
        {"anger left eye", Expression::Anger, 156, 197, 100 + 90 - 40 + 30 / 9.0,
         160 + 0.85 * (6 + 30 + 900 / 700.0 + 40 / 9.0), ExpressionMask::AngerLeft, 56, 30},
        // Worry left eye, i = -40, j = 30: D = (50, 26).
        {"worry left eye", Expression::Worry, 150, 193, 100 + 50,
         160 + 6 + 30 + 900 / 700.0 - 40 / 7.0, ExpressionMask::WorryEyes, 50, 26},
        {"worry right eye", Expression::Worry, 250, 193, 190 + 60,
         160 + 6 + 30 + 900 / 700.0 - 60 / 7.0, ExpressionMask::WorryEyes, 60, 26},
        // Nose scratch column 20 is stretched column 25, nearest source column
        // floor(25.5 x 90 / 100) = 22 of the block at (145, 220).
        {"anger nose", Expression::Anger, 165, 240, 145 + 22, 240, ExpressionMask::RoundEyes, 20,
         20},
        {"sadness nose", Expression::Sadness, 225, 250, 145 + 76, 250, ExpressionMask::RoundEyes,
         80, 30},
    };
    const Raster c0 = patternCanvas();
    for (const Point& p : points) {
        SCOPED_TRACE(p.what);
        Canvas c = canvasShowing(c0);
        applyExpression(c, p.e);
        const Pixel warped = sampleBilinear(c0, p.sx, p.sy);
        const int w = pixelR(expressionMask(p.mask).at(p.mx, p.my));
        ASSERT_GT(w, 0);
        const Pixel src = premultiply((warped & 0x00FFFFFFu) | (Pixel(w) << 24));
        EXPECT_EQ(c.Pichuaban.persistent.at(p.x, p.y), blendOver(src, c0.at(p.x, p.y)));
        EXPECT_NE(c.Pichuaban.persistent.at(p.x, p.y), c0.at(p.x, p.y)) << "point shows no change";
    }
}

bool inside(int x, int y, int x0, int y0, int w, int h) {
    return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
}

TEST(Expressions, OnlyTheMouthEyesAndWidenedNoseChange) {
    const Raster c0 = patternCanvas();
    for (Expression e :
         {Expression::Joy, Expression::Anger, Expression::Sadness, Expression::Worry}) {
        SCOPED_TRACE(int(e));
        const bool nose = e == Expression::Anger || e == Expression::Sadness;
        Canvas c = canvasShowing(c0);
        applyExpression(c, e);
        const Raster& out = c.Pichuaban.persistent;
        EXPECT_EQ(c.Pichuaban.working, out);
        EXPECT_EQ(c.Pichuaban1.working, out);
        int noseChanged = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 380; ++x) {
                const bool mouth = inside(x, y, 140, 265, 100, 50);
                const bool eyes = inside(x, y, 100, 167, 180, 60);
                const bool noseArea = inside(x, y, 145, 220, 90, 60);
                if (!mouth && !eyes && !noseArea)
                    ASSERT_EQ(out.at(x, y), c0.at(x, y)) << x << "," << y;
                else if (noseArea && !mouth && !eyes)
                    noseChanged += out.at(x, y) != c0.at(x, y);
            }
        if (nose)
            EXPECT_GT(noseChanged, 1000);
        else
            EXPECT_EQ(noseChanged, 0);
    }
}

// The darkness-weighted mean row of column x between rows 250 and 330: where the mouth line
// lies, counting a faint remnant by its faintness.
double lineRow(const Raster& r, int x) {
    double sum = 0, weight = 0;
    for (int y = 250; y < 330; ++y) {
        const double dark = 255 - pixelG(r.at(x, y));
        sum += dark * y;
        weight += dark;
    }
    return sum / weight;
}

TEST(Expressions, JoyTwiceRaisesTheMouthCornersFurther) {
    // A white face with a black mouth line on row 290.
    Raster face(380, 480, makePixel(255, 255, 255));
    for (int x = 130; x < 250; ++x)
        face.set(x, 290, makePixel(0, 0, 0));
    Canvas c = canvasShowing(face);
    applyExpression(c, Expression::Joy);
    const double once = lineRow(c.Pichuaban.persistent, 150);
    applyExpression(c, Expression::Joy);
    const double twice = lineRow(c.Pichuaban.persistent, 150);
    EXPECT_NEAR(lineRow(c.Pichuaban.persistent, 190), 290, 0.5) << "the middle stays";
    EXPECT_LT(once, 287);
    EXPECT_LT(twice, once - 3);
}

TEST(Expressions, SadnessLowersTheMouthCorners) {
    Raster face(380, 480, makePixel(255, 255, 255));
    for (int x = 130; x < 250; ++x)
        face.set(x, 290, makePixel(0, 0, 0));
    Canvas c = canvasShowing(face);
    applyExpression(c, Expression::Sadness);
    EXPECT_GT(lineRow(c.Pichuaban.persistent, 150), 290);
    EXPECT_GT(lineRow(c.Pichuaban.persistent, 230), 290);
}

} // namespace
} // namespace km
