/*
 * Turns the 68 landmark points of a frontal face into sixteen ratios and checks them against fixed
 * ranges. measures() holds the table of names, ranges and whether each entry counts toward the
 * pass test. ratios() computes the values in the same order from distances between landmarks, each
 * divided by another length of the same face so the picture's scale drops out. inProportion()
 * compares the two lists entry by entry. The helpers above them compute distances, midpoints,
 * averaged runs of points and a left-right mirror error.
 */
#include "proportions.h"

#include <cmath>

namespace kmmeasure {
namespace {

double dist(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
Point mid(Point a, Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}
// Averages the points from index from through to, both ends included; the caller's 36..41 gives n
// = 6 points for one eye.
Point centre(const Landmarks& p, int from, int to) {
    Point c;
    for (int i = from; i <= to; ++i) {
        c.x += p[std::size_t(i)].x;
        c.y += p[std::size_t(i)].y;
    }
    const double n = to - from + 1;
    return {c.x / n, c.y / n};
}

// Left-right partners of the 68-point layout (points on the centre line are left out).
constexpr int kPairs[][2] = {{0, 16},  {1, 15},  {2, 14},  {3, 13},  {4, 12},  {5, 11},
                             {6, 10},  {7, 9},   {17, 26}, {18, 25}, {19, 24}, {20, 23},
                             {21, 22}, {31, 35}, {32, 34}, {36, 45}, {37, 44}, {38, 43},
                             {39, 42}, {40, 47}, {41, 46}, {48, 54}, {49, 53}, {50, 52},
                             {55, 59}, {56, 58}, {60, 64}, {61, 63}, {65, 67}};

// Mean distance between each point mirrored about the face's axis and its partner. The axis
// runs through the mean of the partners' midpoints, perpendicular to the line between the eye
// centres.
double mirrorResidual(const Landmarks& p, Point le, Point re) {
    const double len = dist(le, re);
    // Unit vector from the left to the right eye centre; the mirror axis is taken perpendicular to
    // it.
    const double ux = (re.x - le.x) / len, uy = (re.y - le.y) / len; // across the face
    Point m;
    int n = 0;
    // With the 29 pairs of kPairs, m ends as the mean of 29 midpoints, a point on the face's
    // centre line.
    for (const auto& pr : kPairs) {
        const Point c = mid(p[std::size_t(pr[0])], p[std::size_t(pr[1])]);
        m.x += c.x;
        m.y += c.y;
        ++n;
    }
    m.x /= n;
    m.y /= n;
    // Reflects q across the line through m perpendicular to u: d is q's signed offset along u, and
    // subtracting 2d times u flips that offset; with m = (0,0), u = (1,0) and q = (3,2), d = 3 and
    // the result is (-3,2).
    auto mirror = [&](Point q) {
        const double d = (q.x - m.x) * ux + (q.y - m.y) * uy;
        return Point{q.x - 2 * d * ux, q.y - 2 * d * uy};
    };
    double sum = 0;
    for (const auto& pr : kPairs)
        sum += dist(mirror(p[std::size_t(pr[0])]), p[std::size_t(pr[1])]);
    // This is the mean in picture units; ratios() divides it by eye spacing so the value no longer
    // depends on the picture's size.
    return sum / n;
}

} // namespace

const std::vector<Measure>& measures() {
    // Built once on first call; the order must stay in step with ratios(). The last range is the
    // first one inverted: 1/0.498 is about 2.008 and 1/0.398 is about 2.513.
    static const std::vector<Measure> m = {
        {"eye spacing / face width", 0.398, 0.498, true},
        {"nose width / inner-eye gap", 0.586, 0.959, true},
        {"mouth width / nose width", 1.539, 2.498, true},
        {"lower face / mid face", 1.048, 1.938, true},
        {"face height / width", 0.749, 1.014, true},
        {"eye width / inner-eye gap", 0.506, 0.713, true},
        {"brow above eye / face height", 0.081, 0.187, true},
        {"jaw at mouth / face width", 0.803, 0.892, true},
        {"asymmetry", 0.0, 0.070, true},
        {"chin off centre / face width", -0.096, 0.091, true},
        {"eye width / face width", 0.144, 0.192, false},
        {"nose width / face width", 0.164, 0.262, false},
        {"mouth width / face width", 0.303, 0.555, false},
        {"eye opening / eye width", 0.150, 0.376, false},
        {"inner-eye gap / face width", 0.241, 0.312, false},
        {"face width / eye spacing", 1.0 / 0.498, 1.0 / 0.398, false},
    };
    return m;
}

std::vector<double> ratios(const Landmarks& p) {
    const Point le = centre(p, 36, 41), re = centre(p, 42, 47);
    const double faceW = dist(p[1], p[15]);
    const double faceH = dist(p[27], p[8]);
    const double gap = dist(p[39], p[42]);
    const double nose = dist(p[31], p[35]);
    const double mouth = dist(p[48], p[54]);
    const double eyeW = (dist(p[36], p[39]) + dist(p[42], p[45])) / 2;
    const double eyeH =
        (dist(p[37], p[41]) + dist(p[38], p[40]) + dist(p[43], p[47]) + dist(p[44], p[46])) / 4;
    const double brow = (dist(centre(p, 17, 21), le) + dist(centre(p, 22, 26), re)) / 2;
    const double spacing = dist(le, re);
    // the chin's offset along the line 1 -> 15, from that line's midpoint
    const Point m = mid(p[1], p[15]);
    // Unit vector along the line from point 1 to point 15, so chinOff is the chin's signed offset
    // along it; with p1 = (0,0), p15 = (100,0) and p8 = (55,120), m = (50,0) and chinOff = 5, a
    // ratio of 0.05.
    const double ux = (p[15].x - p[1].x) / faceW, uy = (p[15].y - p[1].y) / faceW;
    const double chinOff = (p[8].x - m.x) * ux + (p[8].y - m.y) * uy;
    // Each value sits at the index of its measures() entry; the fourth divides the length from
    // point 33 to the chin by the length from point 27 to point 33.
    return {spacing / faceW,
            nose / gap,
            mouth / nose,
            dist(p[33], p[8]) / dist(p[27], p[33]),
            faceH / faceW,
            eyeW / gap,
            brow / faceH,
            dist(p[4], p[12]) / faceW,
            mirrorResidual(p, le, re) / spacing,
            chinOff / faceW,
            eyeW / faceW,
            nose / faceW,
            mouth / faceW,
            eyeH / eyeW,
            gap / faceW,
            faceW / spacing};
}

// r needs at least as many entries as measures(); unscored entries are ignored and the bounds are
// inclusive, so a value equal to lo or hi passes.
bool inProportion(const std::vector<double>& r) {
    const auto& m = measures();
    for (std::size_t i = 0; i < m.size(); ++i)
        if (m[i].scored && (r[i] < m[i].lo || r[i] > m[i].hi))
            return false;
    return true;
}

} // namespace kmmeasure
