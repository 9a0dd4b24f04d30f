#include "retouch/rounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace km {
namespace {

// Every product a retouching step can divide by 255 (|t| <= 255 x 255), against the exact
// quotient rounded to nearest: no quotient of an odd divisor lies halfway.
TEST(Rounding, Div255RoundOverItsWholeRange) {
    for (int t = -255 * 255; t <= 255 * 255; ++t)
        ASSERT_EQ(div255Round(t), int(std::lround(t / 255.0))) << t;
}

TEST(Rounding, DivRoundEvenTiesGoToTheEvenQuotient) {
    struct Case {
        std::int64_t num, den, want;
    };
    const Case cases[] = {
        {5, 10, 0},    {15, 10, 2},         {25, 10, 2},         {-5, 10, 0}, {-15, 10, -2},
        {-25, 10, -2}, {14, 10, 1},         {-14, 10, -1},       {16, 10, 2}, {-16, 10, -2},
        {0, 7, 0},     {254999, 10000, 25}, {255000, 10000, 26},
    };
    for (const Case& c : cases)
        EXPECT_EQ(divRoundEven(c.num, c.den), c.want) << c.num << "/" << c.den;
}

} // namespace
} // namespace km
