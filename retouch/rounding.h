#pragma once
// Rounding to the nearest integer with ties to the even integer, as the retouching tools use it.
#include <cmath>
#include <cstdint>

namespace km {

// round(v), ties to even (lrint follows the default rounding mode, round-to-nearest-even).
inline int roundEven(double v) {
    return int(std::lrint(v));
}

// round(num / den) for den > 0 and any sign of num, ties to even.
inline std::int64_t divRoundEven(std::int64_t num, std::int64_t den) {
    std::int64_t q = num / den, r = num % den;
    if (r < 0) { // floor division
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return q;
}

// round(t / 255) for any sign; 255 is odd, so no quotient lies halfway.
inline int div255Round(int t) {
    return t >= 0 ? (t + 127) / 255 : -((-t + 127) / 255);
}

} // namespace km
