#pragma once
// The program's random generator: one generator seeded from the clock at start; tests inject
// a seed or a scripted sequence.
#include <cstdint>
#include <random>

namespace km {

class Random {
  public:
    virtual ~Random() = default;
    // Uniform in [0, 1).
    virtual double next() = 0;
    // Whole number from 1 to n: int(next() x n) + 1, kept within 1..n whatever next() returns;
    // 1 for n < 1.
    int draw(int n);
};

class SeededRandom : public Random {
  public:
    explicit SeededRandom(std::uint64_t seed);
    static std::uint64_t clockSeed();
    double next() override;

  private:
    std::mt19937_64 gen_;
};

} // namespace km
