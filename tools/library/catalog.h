#pragma once
// The library's file list: every image of every folder with its name and its painter.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

namespace kmlib {

struct ImageJob {
    std::string folder; // below the application folder
    std::string name;   // "oe03.mmp"
    std::function<QImage()> paint;
};

// How the numbers of a lettered folder are spread: the v-th image of the letter pair (i, j)
// (indexes into the letters in alphabetical order) gets ((i p + j q + v r) mod m) + 1. Spread
// this way, a random draw of n under any one letter, any pair of letters, or none, lands on
// varied images rather than always on the first pair in the listing.
struct Numbering {
    int m, p, q, r;
    int number(int i, int j, int v) const { return (i * p + j * q + v * r) % m + 1; }
};

std::vector<ImageJob> libraryJobs();

// Letter sets of the lettered folders, in the order the browser tabs show them.
namespace letters {
inline constexpr const char* kHairType = "zcfblyjho";
inline constexpr const char* kHairLength = "emn";
inline constexpr const char* kFaceOutline = "ofycjspvlz";
inline constexpr const char* kAge = "emn";
inline constexpr const char* kBrowShape = "sybwxdo";
inline constexpr const char* kBrowDensity = "nme";
inline constexpr const char* kEyeShape = "cpbsyxzdwojf";
inline constexpr const char* kNoseShape = "cbjpyskxlo";
inline constexpr const char* kBeardShape = "ybdlshr";
inline constexpr const char* kMouthShape = "chbpsxowlq";
} // namespace letters

} // namespace kmlib
