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
    int n; // numbers drawn by the folder's random choice
    Painter paint;
    bool woman;
    bool secondIsAge; // otherwise it is the painter's second letter code
    // The second letters the random choice without filters should answer with, as a cycle
    // over the numbers 1..n (the first letters are spread evenly); empty: every pair alike.
    const char* unfiltered = "";
};

// How many of the numbers 1..n each pair should answer to when no filter is set: the numbers
// go round the first letters in turn and through the cycle of second letters.
std::vector<int> unfilteredShares(const std::string& a, const std::string& b, const Lettered& f) {
    const std::string cycle = f.unfiltered;
    if (cycle.empty() || b.empty())
        return {};
    std::vector<int> want(a.size() * b.size(), 0);
    for (int k = 0; k < f.n; ++k) {
        const std::size_t i = std::size_t(k) * a.size() / std::size_t(f.n);
        const std::size_t j = b.find(cycle[std::size_t(k) % cycle.size()]);
        ++want[i * b.size() + j];
    }
    return want;
}

void addLettered(std::vector<ImageJob>& jobs, const Lettered& f) {
    const std::string a = sorted(f.first), b = sorted(f.second);
    const int nj = b.empty() ? 1 : int(b.size());
    const auto numbers =
        spreadNumbers(int(a.size()), nj, f.variants, f.n, unfilteredShares(a, b, f));
    for (int i = 0; i < int(a.size()); ++i) {
        for (int j = 0; j < nj; ++j) {
            for (int v = 0; v < f.variants; ++v) {
                std::string prefix(1, a[std::size_t(i)]);
                if (!b.empty())
                    prefix += b[std::size_t(j)];
                const std::string name =
                    numbered(prefix, numbers[std::size_t(i * nj + j)][std::size_t(v)]);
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

// Which numbers 1..n a two-digit file number answers to: those whose decimal text it contains.
std::vector<int> answersTo(int number, int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", number);
    std::vector<int> r;
    for (int k = 1; k <= n; ++k)
        if (std::string_view(buf).find(std::to_string(k)) != std::string_view::npos)
            r.push_back(k);
    return r;
}

} // namespace

std::vector<std::vector<int>> spreadNumbers(int firstCount, int secondCount, int variants, int n,
                                            const std::vector<int>& unfiltered) {
    const int pairs = firstCount * secondCount;
    // claimed[state][k]: some earlier pair already answers k under that filter state
    // (state 0: no filter; 1 + i: first letter i; 1 + firstCount + j: second letter j)
    std::vector<std::vector<bool>> claimed(std::size_t(1 + firstCount + secondCount),
                                           std::vector<bool>(std::size_t(n + 1), false));
    std::vector<int> count(claimed.size(), 0);
    std::vector<bool> inFolder(100, false); // every number 1..n should name some file
    std::vector<std::vector<int>> out(static_cast<std::size_t>(pairs));
    for (int c = 0; c < pairs; ++c) {
        const int i = c / secondCount, j = c % secondCount;
        const std::size_t states[3] = {0, std::size_t(1 + i), std::size_t(1 + firstCount + j)};
        // fair share so far: state 0 over all pairs, a first letter over its second letters,
        // a second letter over the first letters
        int wanted = n * (c + 1) / pairs;
        if (!unfiltered.empty()) {
            wanted = 0;
            for (int k = 0; k <= c; ++k)
                wanted += unfiltered[std::size_t(k)];
        }
        const int share[3] = {wanted - count[0], n * (j + 1) / secondCount - count[states[1]],
                              n * (i + 1) / firstCount - count[states[2]]};
        int gained[3] = {0, 0, 0};
        std::vector<bool> used(100, false);
        for (int v = 0; v < variants; ++v) {
            int best = -1;
            double bestCost = 0;
            for (int x = 1; x <= 99; ++x) {
                if (used[std::size_t(x)])
                    continue;
                const std::vector<int> hits = answersTo(x, n);
                double cost = x <= n ? 0 : 0.1; // a direct hit first
                if (x <= n && !inFolder[std::size_t(x)])
                    cost -= 0.5;
                for (int s = 0; s < 3; ++s) {
                    int fresh = 0;
                    for (int k : hits)
                        fresh += claimed[states[s]][std::size_t(k)] ? 0 : 1;
                    const int room = share[s] - gained[s];
                    cost += fresh <= room ? -fresh : 3.0 * (fresh - std::max(room, 0));
                }
                cost += x * 1e-4; // ties: the smaller number
                if (best < 0 || cost < bestCost) {
                    best = x;
                    bestCost = cost;
                }
            }
            used[std::size_t(best)] = true;
            inFolder[std::size_t(best)] = true;
            out[std::size_t(c)].push_back(best);
            for (int s = 0; s < 3; ++s)
                for (int k : answersTo(best, n))
                    if (!claimed[states[s]][std::size_t(k)]) {
                        claimed[states[s]][std::size_t(k)] = true;
                        ++gained[s];
                        ++count[states[s]];
                    }
        }
    }
    // A number no pair took goes to the last variant of the pairs that sort last, where it can
    // take least from the others.
    int donor = pairs - 1;
    for (int k = 1; k <= n && donor >= 0; ++k) {
        if (inFolder[std::size_t(k)])
            continue;
        std::vector<int>& last = out[std::size_t(donor--)];
        last.back() = k;
        inFolder[std::size_t(k)] = true;
    }
    return out;
}

std::vector<ImageJob> libraryJobs() {
    using namespace letters;
    std::vector<ImageJob> jobs;
    const Lettered lettered[] = {
        // Unfiltered random faces: mostly young and middle-aged (one in five old), men mostly
        // with short or medium hair, women mostly with medium or long hair.
        {"faxing", kHairType, kHairLength, 6, 14, paintHair, false, false, "emenm"},
        {"faxingw", kHairType, kHairLength, 4, 14, paintHair, true, false, "mnemn"},
        {"lianxing", kFaceOutline, kAge, 5, 10, paintFace, false, true, "ememn"},
        {"lianxingw", kFaceOutline, kAge, 4, 10, paintFace, true, true, "ememn"},
        {"meimao", kBrowShape, kBrowDensity, 4, 12, paintBrows, false, false, "mnmem"},
        {"meimaow", kBrowShape, kBrowDensity, 5, 12, paintBrows, true, false, "mmemn"},
        {"yanjin", kEyeShape, kAge, 4, 15, paintEyes, false, true, "ememn"},
        {"yanjinw", kEyeShape, kAge, 4, 15, paintEyes, true, true, "ememn"},
        {"zuixing", kMouthShape, kAge, 4, 10, paintMouth, false, true, "ememn"},
        {"zuixingw", kMouthShape, kAge, 4, 10, paintMouth, true, true, "ememn"},
        {"bizi", kNoseShape, "", 14, 12, paintNose, false, false},
        {"huzi", kBeardShape, "", 14, 10, paintBeard, false, false},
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

    for (int n = 1; n <= 24; ++n)
        addPlain(jobs, "maozi", numbered("", n), paintHat, {0, 0, 0, false, n, 0});
    for (char t : {'j', 'm'})
        for (int n = 1; n <= 10; ++n)
            addPlain(jobs, "yanjing", numbered(std::string(1, t), n), paintGlasses,
                     {t, 0, 0, false, n, 0});
    for (int n = 1; n <= 16; ++n) {
        addPlain(jobs, "erhuan", numbered("", n), paintEarrings, {0, 0, 0, true, n, 0});
        addPlain(jobs, "xianglian", numbered("", n), paintNecklace, {0, 0, 0, true, n, 0});
    }
    for (int n = 1; n <= 20; ++n)
        addPlain(jobs, "fuzhuang", numbered("m", n), paintClothing, {'m', 0, 0, false, n, 0});
    for (int n = 1; n <= 18; ++n)
        addPlain(jobs, "fuzhuang", numbered("w", n), paintClothing, {'w', 0, 0, true, n, 0});
    addPlain(jobs, "fuzhuang", "000.mmp", paintClothing, {'m', 0, 0, false, 0, 0});
    addPlain(jobs, "fuzhuang", "w002.mmp", paintClothing, {'w', 0, 0, true, 0, 0});
    return jobs;
}

} // namespace kmlib
