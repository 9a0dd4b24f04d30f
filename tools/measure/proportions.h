#pragma once
// Ratios of a frontal face measured on the 68 points of the usual landmark numbering
// (0-based), with the range real frontal photographs fall in (mean +- 2.5 sd).
#include <array>
#include <string_view>
#include <vector>

namespace kmmeasure {

struct Point {
    double x = 0, y = 0;
};
using Landmarks = std::array<Point, 68>;

struct Measure {
    std::string_view name;
    double lo, hi;
    bool scored; // part of the pass test; otherwise shown only
};

const std::vector<Measure>& measures();

// One value per entry of measures(), in the same order.
std::vector<double> ratios(const Landmarks& p);

// True when every scored ratio lies inside its range.
bool inProportion(const std::vector<double>& r);

} // namespace kmmeasure
