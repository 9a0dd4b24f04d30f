/*
 * Checks how Random::draw turns a generator's next() value into a whole number from 1 to n, using
 * a scripted generator to feed exact values. It also checks that SeededRandom repeats its sequence
 * for a seed and spreads values evenly over [0, 1).
 */
#include "platform/random.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace km {
namespace {

// Returns the given values in order from next(); a call past the end throws from vector::at, so a
// test that draws more than it scripted fails.
class Scripted : public Random {
  public:
    explicit Scripted(std::vector<double> v) : values_(std::move(v)) {}
    double next() override { return values_.at(i_++); }

  private:
    std::vector<double> values_;
    std::size_t i_ = 0;
};

TEST(Random, DrawScalesAndClamps) {
    Scripted r({0.0, 0.5, 0.999999, 0.2, 1.0, 7.5, -0.1, std::numeric_limits<double>::quiet_NaN(),
                0.9999999999999999});
    // Worked values: 0.0 gives 1, 0.5 × 10 = 5 gives 6, 0.999999 × 10 = 9.99999 gives 10, and 0.2
    // × 5 = 1 gives 2.
    EXPECT_EQ(r.draw(10), 1);
    EXPECT_EQ(r.draw(10), 6);
    EXPECT_EQ(r.draw(10), 10);
    EXPECT_EQ(r.draw(5), 2);
    // Values outside [0, 1) from a faulty generator stay within 1..n.
    EXPECT_EQ(r.draw(10), 10);
    EXPECT_EQ(r.draw(10), 10);
    EXPECT_EQ(r.draw(10), 1);
    EXPECT_EQ(r.draw(10), 1);
    // A value just under 1, times a billion, still maps to n and not to n + 1.
    EXPECT_EQ(r.draw(1000000000), 1000000000);
}

TEST(Random, DrawOfOneOrLessIsOne) {
    Scripted r({0.7, 0.7, 0.7});
    EXPECT_EQ(r.draw(1), 1);
    EXPECT_EQ(r.draw(0), 1);
    EXPECT_EQ(r.draw(-3), 1);
}

TEST(SeededRandom, SameSeedSameSequence) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const double x = a.next();
        EXPECT_EQ(x, b.next());
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(SeededRandom, UniformInHalfOpenInterval) {
    SeededRandom r(7);
    int counts[6] = {};
    double lo = 1, hi = 0;
    for (int i = 0; i < 60000; ++i) {
        const double x = r.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        const int d = r.draw(6);
        ASSERT_GE(d, 1);
        ASSERT_LE(d, 6);
        ++counts[d - 1];
    }
    EXPECT_LT(lo, 0.001);
    EXPECT_GT(hi, 0.999);
    // 10000 expected per face; 5 standard deviations is about 456.
    for (int c : counts)
        EXPECT_NEAR(c, 10000, 500);
}

} // namespace
} // namespace km
