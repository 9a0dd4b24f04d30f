#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "retouch/brush_line.h"

namespace km {
namespace {

constexpr Pixel kPaper = makePixel(255, 255, 255);
constexpr Pixel kInk = makePixel(20, 40, 60);

// The raster as rows of '#' (ink) and '.' (paper); any other pixel is '?'.
std::vector<std::string> picture(const Raster& r) {
    std::vector<std::string> rows;
    for (int y = 0; y < r.height(); ++y) {
        std::string row;
        for (int x = 0; x < r.width(); ++x)
            row += r.at(x, y) == kInk ? '#' : r.at(x, y) == kPaper ? '.' : '?';
        rows.push_back(row);
    }
    return rows;
}

struct LineCase {
    const char* name;
    PointF a, b;
    int width;
    std::vector<std::string> expected; // its size is the raster's
};

TEST(BrushLine, DrawsEveryPixelOfThePen) {
    const LineCase cases[] = {
        {"thin, gentle slope", {0, 0}, {5, 2}, 1, {"##.....", "..##...", "....##.", "......."}},
        // k x 2 / 4 lies halfway at k = 1 and 3: ties go to the even row
        {"thin, ties to even", {0, 0}, {4, 2}, 1, {"##...", "..#..", "...##"}},
        // (2.4, 3.6) rounds to (2, 4), below the raster; -0.5 at k = 2 rounds to 0
        {"thin, steep and backwards", {2.4, 3.6}, {0.6, 0.2}, 1, {".#.", ".#.", "..#", "..#"}},
        {"width 15, level, round caps",
         {8, 8},
         {15, 8},
         15,
         {"........................", "......############......", "....################....",
          "...##################...", "..####################..", "..####################..",
          ".######################.", ".######################.", ".######################.",
          ".######################.", ".######################.", "..####################..",
          "..####################..", "...##################...", "....################....",
          "......############......", "........................"}},
        {"width 15, slanted and cut at the edges",
         {6, 5},
         {12, 9},
         15,
         {".############.......", "##############......", "################....",
          "#################...", "##################..", "###################.",
          "###################.", "####################", "####################",
          "####################", ".###################", "..##################",
          "...################.", ".....##############.", "......############..",
          "........#########..."}},
        // An even pen runs between pixel centres, half a pixel up and left.
        {"width 4",
         {3, 3},
         {8, 5},
         4,
         {"............", "..###.......", ".######.....", ".########...", "..########..",
          "....######..", "......###...", "............", "............"}},
    };
    for (const LineCase& c : cases) {
        Raster r(int(c.expected[0].size()), int(c.expected.size()), kPaper);
        drawBrushLine(r, c.a, c.b, c.width, kInk);
        EXPECT_EQ(picture(r), c.expected) << c.name;
    }
}

TEST(BrushLine, ThinLineBetweenHalfwayPoints) {
    // (0.5, 1.5) rounds to (0, 2), (3.5, 1.5) to (4, 2): ties to even on both axes.
    Raster r(5, 3, kPaper);
    drawBrushLine(r, {0.5, 1.5}, {3.5, 1.5}, 1, kInk);
    EXPECT_EQ(picture(r), (std::vector<std::string>{".....", ".....", "#####"}));
}

TEST(BrushLine, APointAloneDrawsNothing) {
    for (int width : {1, 2, 15}) {
        Raster r(5, 5, kPaper);
        drawBrushLine(r, {2, 2}, {2.2, 1.9}, width, kInk); // both round to (2, 2)
        EXPECT_EQ(r, Raster(5, 5, kPaper)) << width;
    }
}

TEST(BrushLine, FarOutsideTheRasterDrawsNothingThere) {
    Raster r(4, 4, kPaper);
    drawBrushLine(r, {-1e9, -5}, {1e9, -5}, 15, kInk); // rows -12..2 of a level line at -5
    EXPECT_EQ(picture(r), (std::vector<std::string>{"####", "####", "####", "...."}));
}

} // namespace
} // namespace km
