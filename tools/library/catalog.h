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

// Numbers for a lettered folder. The random choice takes the first file in the listing whose
// name has the letters followed by the drawn number n (anywhere, so "57" answers to 5 and 7),
// so the pairs of letters that sort first would answer every n and every random face would
// get the same few images. The numbers are therefore given pair by pair in listing order,
// letting each pair claim only its fair share of the numbers 1..n, with no filter, with its
// first letter alone and with its second letter alone; the rest of its images get numbers
// whose digits earlier pairs have already claimed. Result: numbers[pair][variant], pairs in
// the order (first letter, second letter) of the sorted letter strings. unfiltered, when not
// empty, gives per pair how many numbers it should answer to with no filter (summing to n).
std::vector<std::vector<int>> spreadNumbers(int firstCount, int secondCount, int variants, int n,
                                            const std::vector<int>& unfiltered = {});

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
