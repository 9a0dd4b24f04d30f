#include "catalog.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "paint.h"
#include "painters.h"

namespace kmlib {
namespace {

using Painter = QImage (*)(const Look&);

std::string sorted(std::string_view s) {
    std::string r(s);
    std::sort(r.begin(), r.end());
    return r;
}

int ageOf(char c) {
    return c == 'm' ? 1 : (c == 'n' ? 2 : 0);
}

std::string numbered(std::string prefix, int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return prefix + buf + ".mmp";
}

struct Lettered {
    const char* folder;
    const char* first;  // letters at the start of the name
    const char* second; // letters after them, or empty
    int variants;
    Numbering numbers;
    Painter paint;
    bool woman;
    bool secondIsAge; // otherwise it is the painter's second letter code
};

void addLettered(std::vector<ImageJob>& jobs, const Lettered& f) {
    const std::string a = sorted(f.first), b = sorted(f.second);
    for (int i = 0; i < int(a.size()); ++i) {
        const int nj = b.empty() ? 1 : int(b.size());
        for (int j = 0; j < nj; ++j) {
            for (int v = 0; v < f.variants; ++v) {
                std::string prefix(1, a[std::size_t(i)]);
                if (!b.empty())
                    prefix += b[std::size_t(j)];
                const std::string name = numbered(prefix, f.numbers.number(i, j, v));
                Look look;
                look.shape = a[std::size_t(i)];
                if (!b.empty()) {
                    if (f.secondIsAge)
                        look.age = ageOf(b[std::size_t(j)]);
                    else
                        look.second = b[std::size_t(j)];
                }
                look.woman = f.woman;
                look.variant = v;
                look.seed = seedOf(std::string(f.folder) + "/" + name);
                jobs.push_back({f.folder, name, [p = f.paint, look] { return p(look); }});
            }
        }
    }
}

void addPlain(std::vector<ImageJob>& jobs, const char* folder, const std::string& name,
              Painter paint, Look look) {
    look.seed = seedOf(std::string(folder) + "/" + name);
    jobs.push_back({folder, name, [paint, look] { return paint(look); }});
}

QImage emptyImage(int w, int h) {
    return newLayer(w, h);
}

} // namespace

std::vector<ImageJob> libraryJobs() {
    using namespace letters;
    std::vector<ImageJob> jobs;
    // Numbering constants were chosen by simulating the random choice over every letter
    // combination (see numbering_test for the coverage rules they must keep).
    const Lettered lettered[] = {
        {"faxing", kHairType, kHairLength, 4, {14, 1, 3, 9}, paintHair, false, false},
        {"faxingw", kHairType, kHairLength, 2, {14, 5, 13, 3}, paintHair, true, false},
        {"lianxing", kFaceOutline, kAge, 3, {10, 8, 7, 9}, paintFace, false, true},
        {"lianxingw", kFaceOutline, kAge, 2, {10, 9, 7, 8}, paintFace, true, true},
        {"meimao", kBrowShape, kBrowDensity, 3, {12, 9, 8, 1}, paintBrows, false, false},
        {"meimaow", kBrowShape, kBrowDensity, 2, {12, 9, 8, 1}, paintBrows, true, false},
        {"yanjin", kEyeShape, kAge, 3, {15, 11, 3, 10}, paintEyes, false, true},
        {"yanjinw", kEyeShape, kAge, 2, {15, 11, 3, 10}, paintEyes, true, true},
        {"zuixing", kMouthShape, kAge, 3, {10, 9, 7, 9}, paintMouth, false, true},
        {"zuixingw", kMouthShape, kAge, 3, {10, 9, 7, 9}, paintMouth, true, true},
        {"bizi", kNoseShape, "", 10, {12, 11, 0, 1}, paintNose, false, false},
        {"huzi", kBeardShape, "", 9, {10, 9, 0, 9}, paintBeard, false, false},
    };
    for (const Lettered& f : lettered)
        addLettered(jobs, f);

    // Folder defaults ("000.") and the images the conditions name.
    addPlain(jobs, "lianxing", "000.mmp", paintFace, {'o', 0, 0, false, 7, 0});
    addPlain(jobs, "lianxingw", "000.mmp", paintFace, {'o', 0, 0, true, 7, 0});
    addPlain(jobs, "meimao", "000.mmp", paintBrows, {'w', 0, 'm', false, 7, 0});
    addPlain(jobs, "meimaow", "000.mmp", paintBrows, {'w', 0, 'm', true, 7, 0});
    addPlain(jobs, "yanjin", "000.mmp", paintEyes, {'c', 0, 0, false, 7, 0});
    addPlain(jobs, "yanjinw", "000.mmp", paintEyes, {'b', 0, 0, true, 7, 0});
    addPlain(jobs, "zuixing", "000.mmp", paintMouth, {'c', 0, 0, false, 7, 0});
    addPlain(jobs, "zuixingw", "000.mmp", paintMouth, {'c', 0, 0, true, 7, 0});
    addPlain(jobs, "bizi", "000.mmp", paintNose, {'c', 0, 0, false, 7, 0});
    jobs.push_back({"huzi", "000.mmp", [] { return emptyImage(200, 130); }});
    jobs.push_back({"ziyuan", "000.mmp", [] { return emptyImage(10, 10); }});

    for (int n = 1; n <= 14; ++n)
        addPlain(jobs, "maozi", numbered("", n), paintHat, {0, 0, 0, false, n, 0});
    for (char t : {'j', 'm'})
        for (int n = 1; n <= 10; ++n)
            addPlain(jobs, "yanjing", numbered(std::string(1, t), n), paintGlasses,
                     {t, 0, 0, false, n, 0});
    for (int n = 1; n <= 10; ++n) {
        addPlain(jobs, "erhuan", numbered("", n), paintEarrings, {0, 0, 0, true, n, 0});
        addPlain(jobs, "xianglian", numbered("", n), paintNecklace, {0, 0, 0, true, n, 0});
    }
    for (int n = 1; n <= 14; ++n)
        addPlain(jobs, "fuzhuang", numbered("m", n), paintClothing, {'m', 0, 0, false, n, 0});
    for (int n = 1; n <= 12; ++n)
        addPlain(jobs, "fuzhuang", numbered("w", n), paintClothing, {'w', 0, 0, true, n, 0});
    addPlain(jobs, "fuzhuang", "000.mmp", paintClothing, {'m', 0, 0, false, 0, 0});
    addPlain(jobs, "fuzhuang", "w002.mmp", paintClothing, {'w', 0, 0, true, 0, 0});
    return jobs;
}

} // namespace kmlib
