// Every face outline of the generated library with every hair, and with every pair of
// eyebrows, of the same sex, placed at their anchors with no adjustment: no background shows
// between hair and face, no skin shows above the hair, no eyebrow reaches past the outline.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "compose/app_folder.h"
#include "compose/feature_image.h"
#include "platform/dirlist.h"

namespace {

constexpr int kW = 380, kH = 480;
constexpr int kCover = 96;      // alpha from which the face covers a pixel
constexpr int kSolid = 192;     // hair this opaque is a mass of hair, not a stray strand's tip
constexpr int kClear = 64;      // face and hair together cover less: background shows through
constexpr int kSeamRows = 400;  // the head and neck; below, the shoulders
constexpr int kSkullRows = 196; // the face's top edge above this is the skull
constexpr int kSkullHalf = 72;  // and within this of the centre line

// One layer placed on the canvas: alpha per canvas pixel.
struct Layer {
    std::string name;
    std::vector<unsigned char> a = std::vector<unsigned char>(std::size_t(kW) * kH, 0);
    unsigned char at(int x, int y) const { return a[std::size_t(y) * kW + std::size_t(x)]; }
    unsigned char& at(int x, int y) { return a[std::size_t(y) * kW + std::size_t(x)]; }
};

// Copies alpha from the image rectangle (sx, sw) to the canvas at (dx, dy), stretched to dw
// columns the way the compositor stretches a half that is one pixel narrower.
void place(const km::Raster& img, int sx, int sw, int dx, int dy, int dw, Layer& out) {
    for (int y = 0; y < img.height(); ++y) {
        const int cy = dy + y;
        if (cy < 0 || cy >= kH)
            continue;
        for (int x = 0; x < dw; ++x) {
            const int cx = dx + x;
            if (cx < 0 || cx >= kW)
                continue;
            // nearest source column of the stretched destination column
            const int src = sx + std::min(sw - 1, x * sw / dw);
            const unsigned char a = static_cast<unsigned char>(km::pixelA(img.at(src, y)));
            out.at(cx, cy) = std::max(out.at(cx, cy), a);
        }
    }
}

class Seams : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* root = std::getenv("KM_APP_FOLDER");
        if (!root || !km::folderExists(root))
            GTEST_SKIP() << "KM_APP_FOLDER is not set or not generated (build kesmori-app-folder)";
        app = km::AppFolder(root);
    }
    // Every image of the folder placed as the compositor places that category at zero
    // adjustments (see the anchor table): face (70, 60); hair (0, -3), one pixel narrower;
    // brows (100, 160) and, from source x = w/2, (190, 160) one pixel narrower.
    std::vector<Layer> load(const std::string& folder, char kind) const {
        std::vector<Layer> out;
        for (const std::string& name : km::listFiles(app.folder(folder), "*.mmp")) {
            auto img = km::readFeatureImageStraight(app.file(folder, name));
            EXPECT_TRUE(img.ok()) << folder << "/" << name;
            if (!img.ok())
                continue;
            Layer l;
            l.name = folder + "/" + name;
            const int w = img->width();
            if (kind == 'f')
                place(*img, 0, w, 70, 60, w, l);
            else if (kind == 'h')
                place(*img, 0, w, 0, -3, w - 1, l);
            else {
                place(*img, 0, w / 2, 100, 160, w / 2, l);
                place(*img, w / 2, w / 2, 190, 160, w / 2 - 1, l);
            }
            out.push_back(std::move(l));
        }
        return out;
    }
    km::AppFolder app;
};

// The face's extent per row (first and last covered column) and per column (first covered row).
struct FaceEdges {
    std::vector<int> left, right, top, topSkin;
    explicit FaceEdges(const Layer& f) : left(kH, -1), right(kH, -1), top(kW, -1), topSkin(kW, -1) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (f.at(x, y) >= kCover) {
                    if (left[std::size_t(y)] < 0)
                        left[std::size_t(y)] = x;
                    right[std::size_t(y)] = x;
                    if (top[std::size_t(x)] < 0)
                        top[std::size_t(x)] = y;
                    if (topSkin[std::size_t(x)] < 0 && f.at(x, y) >= 128)
                        topSkin[std::size_t(x)] = y;
                }
    }
};

// For each pixel, the nearest column (row) where the hair covers, going outward from the face:
// leftward, rightward and upward; -1 for none.
struct HairReach {
    const Layer& hair;
    std::vector<std::vector<short>> leftward, rightward, upward;
    std::vector<int> topRow; // first covered row per column, -1 for none
    bool bald = false;       // no hair over the crown: the skull shows by design
    explicit HairReach(const Layer& h)
        : hair(h), leftward(kH, std::vector<short>(kW, -1)),
          rightward(kH, std::vector<short>(kW, -1)), upward(kW, std::vector<short>(kH, -1)),
          topRow(kW, -1) {
        for (int y = 0; y < kH; ++y) {
            short last = -1;
            for (int x = 0; x < kW; ++x) {
                if (h.at(x, y) >= kSolid)
                    last = short(x);
                leftward[std::size_t(y)][std::size_t(x)] = last;
            }
            last = -1;
            for (int x = kW - 1; x >= 0; --x) {
                if (h.at(x, y) >= kSolid)
                    last = short(x);
                rightward[std::size_t(y)][std::size_t(x)] = last;
            }
        }
        for (int x = 0; x < kW; ++x) {
            short last = -1;
            for (int y = 0; y < kH; ++y) {
                if (h.at(x, y) >= kSolid) {
                    last = short(y);
                    if (topRow[std::size_t(x)] < 0)
                        topRow[std::size_t(x)] = y;
                }
                upward[std::size_t(x)][std::size_t(y)] = last;
            }
        }
        bald = true;
        for (int y = 0; y < 110 && bald; ++y)
            bald = h.at(kW / 2, y) < kSolid;
    }
};

// Background shows where face and hair together cover less than a quarter (above that, the
// soft edges of hair and skin blend).
bool showsBackground(const Layer& face, const Layer& hair, int x, int y) {
    const int f = face.at(x, y), h = hair.at(x, y);
    return f + h * (255 - f) / 255 < kClear;
}

// The first fault of a face with a hair, or empty: background in the run of pixels from the
// face's edge out to the nearest hair, in a row (left, right) or a column (above the skull);
// or skin above the top of the hair.
std::string hairFault(const Layer& face, const FaceEdges& f, const HairReach& h) {
    std::ostringstream why;
    for (int y = 0; y < kSeamRows; ++y) {
        const int l = f.left[std::size_t(y)], r = f.right[std::size_t(y)];
        if (l < 0)
            continue;
        const int toLeft = l > 0 ? h.leftward[std::size_t(y)][std::size_t(l - 1)] : -1;
        for (int x = l - 1; toLeft >= 0 && x > toLeft; --x)
            if (showsBackground(face, h.hair, x, y)) {
                why << "background at (" << x << ", " << y << ") between hair and face"
                    << " (alpha " << int(face.at(x, y)) << " " << int(h.hair.at(x, y)) << ")";
                return why.str();
            }
        const int toRight = r < kW - 1 ? h.rightward[std::size_t(y)][std::size_t(r + 1)] : -1;
        for (int x = r + 1; toRight >= 0 && x < toRight; ++x)
            if (showsBackground(face, h.hair, x, y)) {
                why << "background at (" << x << ", " << y << ") between face and hair";
                return why.str();
            }
    }
    // the skull's top, between the narrowest temples (beside them, the ears' tops)
    for (int x = kW / 2 - kSkullHalf; x <= kW / 2 + kSkullHalf; ++x) {
        const int t = f.top[std::size_t(x)];
        if (t <= 0 || t >= kSkullRows)
            continue;
        const int above = h.upward[std::size_t(x)][std::size_t(t - 1)];
        for (int y = t - 1; above >= 0 && y > above; --y)
            if (showsBackground(face, h.hair, x, y)) {
                why << "background at (" << x << ", " << y << ") between hair and skull";
                return why.str();
            }
        const int skin = f.topSkin[std::size_t(x)], hair = h.topRow[std::size_t(x)];
        if (!h.bald && skin >= 0 && hair >= 0 && skin < hair) {
            why << "skin at (" << x << ", " << skin << ") above the hair (" << hair << ")";
            return why.str();
        }
    }
    return {};
}

// The pixels where a pair of eyebrows shows.
std::vector<std::pair<int, int>> browPixels(const Layer& brows) {
    std::vector<std::pair<int, int>> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (brows.at(x, y) >= 64)
                px.emplace_back(x, y);
    return px;
}

std::string browFault(const Layer& face, const std::vector<std::pair<int, int>>& brows) {
    for (const auto& [x, y] : brows)
        if (face.at(x, y) < 128) {
            std::ostringstream why;
            why << "eyebrow at (" << x << ", " << y << ") past the outline";
            return why.str();
        }
    return {};
}

TEST_F(Seams, EveryFaceMeetsEveryHairAndEyebrowsOfItsSex) {
    struct Sex {
        const char* faces;
        const char* hair;
        const char* brows;
    };
    for (const Sex& s :
         {Sex{"lianxing", "faxing", "meimao"}, Sex{"lianxingw", "faxingw", "meimaow"}}) {
        const std::vector<Layer> faces = load(s.faces, 'f');
        const std::vector<Layer> hairs = load(s.hair, 'h');
        const std::vector<Layer> brows = load(s.brows, 'b');
        ASSERT_FALSE(faces.empty() || hairs.empty() || brows.empty()) << s.faces;
        std::vector<FaceEdges> edges;
        for (const Layer& f : faces)
            edges.emplace_back(f);
        int faults = 0;
        for (const Layer& h : hairs) {
            const HairReach reach(h);
            for (std::size_t i = 0; i < faces.size(); ++i) {
                const std::string why = hairFault(faces[i], edges[i], reach);
                if (!why.empty() && ++faults <= 20)
                    ADD_FAILURE() << faces[i].name << " with " << h.name << ": " << why;
            }
        }
        for (const Layer& b : brows) {
            const auto shown = browPixels(b);
            for (const Layer& f : faces) {
                const std::string why = browFault(f, shown);
                if (!why.empty() && ++faults <= 40)
                    ADD_FAILURE() << f.name << " with " << b.name << ": " << why;
            }
        }
        EXPECT_EQ(faults, 0) << s.faces << ": combinations with a seam";
    }
}

} // namespace
