#include "platform/random.h"

#include <chrono>

namespace km {

int Random::draw(int n) {
    if (n <= 1)
        return 1;
    const double v = next();
    // Guards against a generator (or a scripted test sequence) stepping outside [0, 1), and
    // against v * n rounding up to n.
    if (!(v > 0.0))
        return 1;
    if (v >= 1.0)
        return n;
    const int k = int(v * n) + 1;
    return k > n ? n : k;
}

SeededRandom::SeededRandom(std::uint64_t seed) : gen_(seed) {}

std::uint64_t SeededRandom::clockSeed() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    // splitmix64 finaliser, so nearby start times give unrelated seeds.
    std::uint64_t z = std::uint64_t(wall) ^ (std::uint64_t(mono) << 32 | std::uint64_t(mono) >> 32);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SeededRandom::next() {
    // The top 53 bits fill a double's mantissa exactly: k / 2^53 lies in [0, 1).
    return double(gen_() >> 11) * 0x1.0p-53;
}

} // namespace km
