#include "retouch/expression.h"

#include <array>
#include <vector>

#include "platform/bilinear.h"
#include "platform/blend.h"

namespace km {

namespace {

// Where one axis of a mask reaches the weights 200, 100 and 20 (both bounds included).
struct AxisLevels {
    int lo200, hi200, lo100, hi100, lo20, hi20;
};

// Piecewise-linear weight along one axis, whole numbers, rounded down: 0 three pixels beyond
// the 20 bound, then 20, 100 and 200 exactly at the bounds, 252 in the middle. Rounding down
// keeps every pixel outside a bound below that bound's weight.
std::vector<int> axisProfile(int n, const AxisLevels& a) {
    struct Knot {
        int at, weight;
    };
    const int midLo = (a.lo200 + a.hi200) / 2, midHi = (a.lo200 + a.hi200 + 1) / 2;
    const std::array<Knot, 5> low{
        {{a.lo20 - 3, 0}, {a.lo20, 20}, {a.lo100, 100}, {a.lo200, 200}, {midLo, 252}}};
    const std::array<Knot, 5> high{
        {{a.hi20 + 3, 0}, {a.hi20, 20}, {a.hi100, 100}, {a.hi200, 200}, {midHi, 252}}};
    auto along = [](const std::array<Knot, 5>& k, int x) {
        // k runs from the edge inwards; x lies at or inside k[0] on this side.
        for (std::size_t i = 0; i + 1 < k.size(); ++i) {
            const int span = k[i + 1].at - k[i].at;
            const int into = x - k[i].at;
            if (span == 0 || (span > 0 ? into > span : into < span))
                continue;
            // w = w0 + (w1 - w0) x (x - x0) / (x1 - x0), rounded down (into and span share a sign)
            return k[i].weight + (k[i + 1].weight - k[i].weight) * into / span;
        }
        return 252;
    };
    std::vector<int> p(std::size_t(n), 0);
    for (int x = 0; x < n; ++x) {
        if (x <= a.lo20 - 3 || x >= a.hi20 + 3)
            p[std::size_t(x)] = 0;
        else if (x < midLo)
            p[std::size_t(x)] = along(low, x);
        else if (x > midHi)
            p[std::size_t(x)] = along(high, x);
        else
            p[std::size_t(x)] = 252;
    }
    return p;
}

// weight(x, y) = floor(px(x) x py(y) / 252): where one axis is at its peak the other axis's
// profile shows unchanged, so each weight level spans exactly its bounds; the corners round off.
Raster makeMask(int w, int h, const AxisLevels& ax, const AxisLevels& ay, bool mirrored = false) {
    const std::vector<int> px = axisProfile(w, ax), py = axisProfile(h, ay);
    Raster m(w, h, Raster::Uninitialized{});
    for (int y = 0; y < h; ++y) {
        Pixel* row = m.row(y);
        for (int x = 0; x < w; ++x) {
            const int v = px[std::size_t(mirrored ? w - 1 - x : x)] * py[std::size_t(y)] / 252;
            row[x] = makePixel(v, v, v);
        }
    }
    return m;
}

const std::array<Raster, 5>& masks() {
    static const std::array<Raster, 5> all{
        makeMask(100, 50, {6, 93, 2, 96, 0, 99}, {12, 42, 6, 45, 2, 49}),
        makeMask(90, 65, {12, 76, 7, 81, 2, 85}, {13, 42, 6, 46, 0, 49}),
        makeMask(90, 65, {15, 73, 9, 78, 3, 83}, {16, 40, 10, 45, 4, 49}),
        makeMask(90, 65, {20, 81, 12, 85, 5, 88}, {13, 55, 4, 58, 0, 61}),
        makeMask(90, 65, {20, 81, 12, 85, 5, 88}, {13, 55, 4, 58, 0, 61}, true),
    };
    return all;
}

constexpr int kBlockW = 90, kBlockH = 65, kBlendH = 60;

// xiaozui_hecheng, zy_hecheng, yy_hecheng, bz_hecheng: the top w x h of the scratch with the
// mask's red channel as its alpha, premultiplied, over the canvas's working image at (x, y).
void blendThroughMask(Raster& canvas, int x, int y, const Raster& scratch, const Raster& mask,
                      int w, int h) {
    Raster src(w, h, Raster::Uninitialized{});
    for (int r = 0; r < h; ++r) {
        const Pixel* s = scratch.row(r);
        const Pixel* m = mask.row(r);
        Pixel* d = src.row(r);
        for (int c = 0; c < w; ++c)
            d[c] = (s[c] & 0x00FFFFFFu) | (Pixel(pixelR(m[c])) << 24);
    }
    blendStraight(canvas, {x, y, w, h}, src, src.rect());
}

// One row of the eye-warp table: D(i, j) = (dx0 + i, dy0 + j) takes C0 at block + S(i, j).
struct EyeWarp {
    int iFrom, iTo, jFrom, jTo, dx0, dy0;
    double (*sx)(int i, int j);
    double (*sy)(int i, int j);
};

// The eye scratch: the block copy, then the warped samples. Only the top 60 rows are blended,
// and a pixel whose mask weight is 0 leaves the canvas as it is, so those pixels are not
// sampled: the canvas comes out the same.
Raster warpEye(const Raster& c0, int bx, int by, const EyeWarp& wp, const Raster& mask) {
    Raster d(kBlockW, kBlockH, Raster::Uninitialized{});
    copyRect(d, 0, 0, c0, {bx, by, kBlockW, kBlockH});
    for (int j = wp.jFrom; j <= wp.jTo; ++j) {
        const int dy = wp.dy0 + j;
        if (dy < 0 || dy >= kBlendH)
            continue;
        const Pixel* m = mask.row(dy);
        Pixel* row = d.row(dy);
        for (int i = wp.iFrom; i <= wp.iTo; ++i) {
            const int dx = wp.dx0 + i;
            if (dx < 0 || dx >= kBlockW || pixelR(m[dx]) == 0)
                continue;
            row[dx] = sampleBilinear(c0, bx + wp.sx(i, j), by + wp.sy(i, j));
        }
    }
    return d;
}

// 6 + j + j²/700, the vertical base of every eye warp.
double eyeBase(int j) {
    return 6 + j + double(j) * j / 700;
}

struct Recipe {
    double (*my)(int i, int j); // mouth, offset from (190, 200)
    double mxScale;             // mx(i, j) = mxScale x i
    EyeWarp left, right;
    ExpressionMask leftMask, rightMask;
    bool nose;
};

const Recipe& recipe(Expression e) {
    static const Recipe joy{
        [](int i, int j) { return 8 + 0.8 * j + double(i) * i / 200 + double(j) * j / 800; },
        0.9,
        {-50, 40, 7, 65, 50, 0, [](int i, int) { return 50 + 0.955 * i; },
         [](int i, int j) { return eyeBase(j) - double(i) * i / 200; }},
        {-40, 50, 7, 65, 40, 0, [](int i, int) { return 40 + 0.955 * i; },
         [](int i, int j) { return eyeBase(j) - double(i) * i / 200; }},
        ExpressionMask::RoundEyes,
        ExpressionMask::RoundEyes,
        false};
    static const Recipe anger{
        [](int i, int j) { return 8 + 0.8 * j + double(j) * j / 800 - double(i) * i / 400; },
        1.0,
        {-90, 0, 0, 65, 96, 0, [](int i, int j) { return 90 + i + j / 9.0; },
         [](int i, int j) { return 0.85 * (eyeBase(j) - i / 9.0); }},
        {9, 90, 0, 65, -6, 0, [](int i, int j) { return i - j / 9.0; },
         [](int i, int j) { return 0.85 * (eyeBase(j) + i / 9.0); }},
        ExpressionMask::AngerLeft,
        ExpressionMask::AngerRight,
        true};
    static const Recipe sadness{
        [](int i, int j) { return 8 + 0.8 * j + double(j) * j / 800 - double(i) * i / 200; },
        1.0,
        {-50, 40, 7, 65, 50, 2, [](int i, int) { return 50 + 0.955 * i; },
         [](int i, int j) { return eyeBase(j) + double(i) * i / 200; }},
        {-40, 50, 7, 65, 40, 2, [](int i, int) { return 40 + 0.955 * i; },
         [](int i, int j) { return eyeBase(j) + double(i) * i / 200; }},
        ExpressionMask::RoundEyes,
        ExpressionMask::RoundEyes,
        true};
    static const Recipe worry{
        [](int i, int j) { return 8 + 0.8 * j + double(j) * j / 800 - double(i) * i / 200; },
        1.0,
        {-90, 0, 7, 65, 90, -4, [](int i, int) { return 90.0 + i; },
         [](int i, int j) { return eyeBase(j) + i / 7.0; }},
        {0, 90, 7, 65, 0, -4, [](int i, int) { return double(i); },
         [](int i, int j) { return eyeBase(j) - i / 7.0; }},
        ExpressionMask::WorryEyes,
        ExpressionMask::WorryEyes,
        false};
    switch (e) {
    case Expression::Joy:
        return joy;
    case Expression::Anger:
        return anger;
    case Expression::Sadness:
        return sadness;
    case Expression::Worry:
        break;
    }
    return worry;
}

} // namespace

const Raster& expressionMask(ExpressionMask m) {
    return masks()[std::size_t(m)];
}

void applyExpression(Canvas& c, Expression e) {
    const Recipe& r = recipe(e);
    c.Pichuaban.reset();
    const Raster& c0 = c.Pichuaban.persistent;
    Raster& canvas = c.Pichuaban.working;

    // Mouth: Piczui(50 + i, j - 65) := C0 at (190 + mx(i, j), 200 + my(i, j)).
    // (Pixels of weight 0 leave the canvas as it is and are not sampled.)
    const Raster& mouthMask = expressionMask(ExpressionMask::Mouth);
    Raster mouth(100, 50, Pixel(0));
    for (int j = 65; j <= 114; ++j) {
        const Pixel* m = mouthMask.row(j - 65);
        Pixel* row = mouth.row(j - 65);
        for (int i = -50; i <= 49; ++i)
            if (pixelR(m[50 + i]) != 0)
                row[50 + i] = sampleBilinear(c0, 190 + r.mxScale * i, 200 + r.my(i, j));
    }
    blendThroughMask(canvas, 140, 265, mouth, mouthMask, 100, 50);

    // Eyes: taken at row 160, blended 7 rows lower.
    const Raster& leftMask = expressionMask(r.leftMask);
    const Raster left = warpEye(c0, 100, 160, r.left, leftMask);
    blendThroughMask(canvas, 100, 167, left, leftMask, kBlockW, kBlendH);
    const Raster& rightMask = expressionMask(r.rightMask);
    const Raster right = warpEye(c0, 190, 160, r.right, rightMask);
    blendThroughMask(canvas, 190, 167, right, rightMask, kBlockW, kBlendH);

    // Nose: the block stretched to 100 x 65 with its left edge at -5 (nearest neighbour), so the
    // scratch shows it widened by 10/9 about its centre column.
    if (r.nose) {
        Raster nose(kBlockW, kBlockH, Raster::Uninitialized{});
        copyRect(nose, 0, 0, c0, {145, 220, kBlockW, kBlockH});
        alphaBlend(nose, {-5, 0, 100, kBlockH}, c0, {145, 220, kBlockW, kBlockH},
                   Sampling::Nearest);
        blendThroughMask(canvas, 145, 220, nose, expressionMask(ExpressionMask::RoundEyes), kBlockW,
                         kBlendH);
    }

    // Commit: only the blended regions differ from the persistent picture.
    for (const Rect& changed : {Rect{140, 265, 100, 50}, Rect{100, 167, 2 * kBlockW, kBlendH},
                                Rect{145, 220, kBlockW, kBlendH}})
        copyRect(c.Pichuaban.persistent, changed.x, changed.y, canvas, changed);
    c.Pichuaban1.working = canvas;
}

} // namespace km
