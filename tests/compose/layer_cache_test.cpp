/*
 * Tests LayerCache, the in-memory store of decoded feature images and their stretched or cut
 * copies that the Compositor draws layers from. The tests change files on disk in several ways,
 * write to the decoration rasters directly, squeeze the memory budget, and finally compare every
 * composite over a generated library with a reference composite. Files are given stamps an hour
 * old before caching, so that a later change can be told apart by size, time or identity. The
 * shared fixture supplies a portrait p, a canvas, a compositor comp and a temporary folder.
 */
#include "compose/layer_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "compose/compositor.h"
#include "compose/feature_image.h"
#include "platform/blend.h"
#include "platform/dirlist.h"
#include "support/compositor_fixture.h"
#include "support/fixtures.h"
#include "support/reference_blend.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Gives a file times an hour in the past (plus offset seconds), so the cache trusts its stamp.
void settle(const std::string& path, int offsetSeconds = 0) {
    // The offset lets two settled stamps differ while both stay well in the past.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1) +
                                  std::chrono::seconds(offsetSeconds));
}

// The bytes of a feature image file filled with one straight pixel.
std::string solidMmpBytes(const test::TempDir& dir, int w, int h, Pixel p) {
    // Written to a scratch file, read back and removed, so a caller can then write the bytes into
    // an existing file in place instead of replacing it.
    const std::string tmp = dir.file("bytes.mmp");
    test::writeSolidMmp(tmp, w, h, p);
    std::string bytes = test::readFileBytes(tmp);
    fs::remove(tmp);
    return bytes;
}

struct Fixture : test::CompositorFixture {
    // The anchor table places a nose at rest at (150, 193), so this pixel falls inside a 4 x 4
    // nose.
    Pixel noseAt() const { return canvas.Pichuaban.persistent.at(151, 194); }
};

TEST(LayerCache, FileChangedOnDiskIsReadAgain) {
    // The nose is drawn, its file changes in one of the ways a file can change, and the next
    // recomposition must show the new picture.
    const Pixel red = makePixel(255, 0, 0), blue = makePixel(0, 0, 255);
    struct Case {
        const char* name;
        std::function<void(Fixture&, const std::string& path)> change;
    };
    // Each case defeats a different shortcut in a staleness check: same size but a newer time, a
    // rename that keeps both size and time, a rewrite within the clock's resolution, and a new
    // size.
    const Case cases[] = {{"rewritten in place, same size, new time",
                           [&](Fixture& f, const std::string& path) {
                               test::writeFileBytes(path, solidMmpBytes(f.dir, 4, 4, blue));
                               // Five seconds later than the red file's settled stamp, so only the
                               // time differs.
                               settle(path, 5);
                           }},
                          {"replaced by rename, same size and time",
                           [&](Fixture& f, const std::string& path) {
                               test::writeSolidMmp(f.dir.file("new.mmp"), 4, 4, blue);
                               // Settled with offset 0 and 4 x 4 like the old file, so only the
                               // file's identity changes with the rename.
                               settle(f.dir.file("new.mmp"));
                               fs::rename(f.dir.file("new.mmp"), path);
                           }},
                          {"rewritten at once, still within the clock's tick",
                           [&](Fixture& f, const std::string& path) {
                               // Not settled, so both writes carry fresh stamps that may be equal.
                               test::writeFileBytes(path, solidMmpBytes(f.dir, 4, 4, blue));
                           }},
                          {"resized", [&](Fixture&, const std::string& path) {
                               // A 6 x 6 picture gives a different file size.
                               test::writeSolidMmp(path, 6, 6, blue);
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const std::string nose = f.dir.file("bizi/c01.mmp");
        test::writeSolidMmp(nose, 4, 4, red);
        // The at-once case leaves the red file with its fresh stamp, so both versions can fall
        // within the same tick.
        if (std::string(c.name).find("at once") == std::string::npos)
            settle(nose);
        f.p.slots.biziname = nose;
        // The first composition fills the cache with the red picture.
        f.comp.composeManual();
        ASSERT_EQ(f.noseAt(), red);
        c.change(f, nose);
        f.comp.composeManual();
        EXPECT_EQ(f.noseAt(), blue);
    }
}

TEST(LayerCache, FileGoneOrBrokenAfterCachingIsLeftOutAndNamed) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> change;
        const char* message;
    };
    // Each message is a fixed prefix that the test joins with the path, and each must be reported
    // exactly once.
    const Case cases[] = {
        {"deleted", [](const std::string& p) { fs::remove(p); }, "找不到特征图像文件："},
        {"truncated",
         [](const std::string& p) {
             // Cut to 30 bytes and stamped 7 seconds later, so the cache sees the change and reads
             // a file whose pixels are incomplete.
             fs::resize_file(p, 30);
             settle(p, 7);
         },
         "特征图像文件已损坏（像素不完整）："},
        {"replaced by a folder",
         [](const std::string& p) {
             fs::remove(p);
             // A folder at the path is reported the same way as a missing file.
             fs::create_directory(p);
         },
         "找不到特征图像文件："}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const std::string nose = f.dir.file("bizi/c01.mmp");
        test::writeSolidMmp(nose, 4, 4, makePixel(255, 0, 0));
        settle(nose);
        f.p.slots.biziname = nose;
        f.comp.composeManual();
        // Warnings from the first composition are cleared, so the count below covers only the
        // second.
        f.comp.clearWarnings();
        c.change(nose);
        f.comp.composeManual();
        // The lost nose is left out, so the pixel shows the background gradient.
        EXPECT_EQ(f.noseAt(), backgroundGradient().at(151, 194));
        // (the empty slots of the other layers are named too)
        const std::vector<std::string>& w = f.comp.warnings();
        // c.message + nose builds a std::string from the const char* prefix and the path.
        EXPECT_EQ(std::count(w.begin(), w.end(), c.message + nose), 1);
    }
}

// Counts file reads and stretches. One read serves every size, each new destination size or cut
// source rectangle is made once, and moving a blit reuses the copy already made.
TEST(LayerCache, UnchangedFilesAndSizesComeFromMemory) {
    test::TempDir dir;
    const std::string a = dir.file("a.mmp");
    test::writeSolidMmp(a, 10, 8, makePixel(10, 20, 30, 200));
    settle(a);
    LayerCache cache;
    Raster dst(40, 40, makePixel(255, 255, 255));
    auto draw = [&](Rect dstRect, Rect srcRect) {
        Result<std::shared_ptr<const CachedImage>> img = cache.image(a);
        ASSERT_TRUE(img.ok());
        cache.blend(dst, dstRect, **img, srcRect);
    };
    draw({0, 0, 9, 8}, {0, 0, 10, 8}); // stretched one pixel narrower
    EXPECT_EQ(cache.stats().fileReads, 1u);
    EXPECT_EQ(cache.stats().stretches, 1u);
    draw({5, 5, 9, 8}, {0, 0, 10, 8});  // moved: the same stretched picture
    draw({0, 0, 10, 8}, {0, 0, 10, 8}); // its own size: the picture as read
    EXPECT_EQ(cache.stats().fileReads, 1u);
    EXPECT_EQ(cache.stats().stretches, 1u);
    draw({0, 0, 12, 8}, {0, 0, 10, 8}); // a new size: stretched, not read
    draw({0, 0, 5, 8}, {5, 0, 5, 8});   // a half at its own size: cut once
    draw({0, 0, 5, 8}, {5, 0, 5, 8});
    EXPECT_EQ(cache.stats().fileReads, 1u);
    // Three: the 9-wide stretch, the 12-wide stretch and the cut half, which the counter also
    // counts as a stretch. The full-size draw adds none.
    EXPECT_EQ(cache.stats().stretches, 3u);
}

TEST(LayerCache, LeastRecentlyUsedPicturesLeaveFirst) {
    test::TempDir dir;
    std::vector<std::string> files;
    for (const char* n : {"a", "b", "c"}) {
        files.push_back(dir.file(std::string(n) + ".mmp"));
        test::writeSolidMmp(files.back(), 32, 32, makePixel(1, 2, 3));
        settle(files.back());
    }
    // Room for two 32 x 32 pictures (4 KB of pixels and 32 row spans each), not three.
    LayerCache cache(2 * (32 * 32 * 4 + 32 * sizeof(RowSpan)));
    auto reads = [&] { return cache.stats().fileReads; };
    ASSERT_TRUE(cache.image(files[0]).ok());
    ASSERT_TRUE(cache.image(files[1]).ok());
    ASSERT_TRUE(cache.image(files[0]).ok()); // a is now more recent than b
    EXPECT_EQ(reads(), 2u);
    ASSERT_TRUE(cache.image(files[2]).ok()); // c pushes out b
    EXPECT_EQ(cache.stats().entries, 2u);
    EXPECT_LE(cache.stats().bytes, 2 * (32 * 32 * 4 + 32 * sizeof(RowSpan)));
    // a survived the eviction, so fetching it reads nothing new.
    ASSERT_TRUE(cache.image(files[0]).ok());
    EXPECT_EQ(reads(), 3u);
    // b was evicted and has to be read again, which makes the fourth read.
    ASSERT_TRUE(cache.image(files[1]).ok());
    EXPECT_EQ(reads(), 4u);
}

TEST(LayerCache, DecorationsWrittenBehindTheCompositorsBackAreDrawn) {
    // Tools write PicRGB and PicA directly; the next recomposition must show what they wrote,
    // whichever way they wrote it, and draw nothing once the layer is empty again.
    struct Writer {
        const char* name;
        std::function<void(Raster&, Pixel)> write;
    };
    // Five routes into a Raster's pixels: the setter, a row pointer, raw data, fill, and copy
    // assignment.
    const Writer writers[] = {
        {"set", [](Raster& r, Pixel p) { r.set(20, 30, p); }},
        {"row", [](Raster& r, Pixel p) { r.row(30)[20] = p; }},
        {"data", [](Raster& r, Pixel p) { r.data()[30 * r.width() + 20] = p; }},
        {"fill", [](Raster& r, Pixel p) { r.fill(p); }},
        {"assign",
         [](Raster& r, Pixel p) {
             Raster copy = r;
             copy.set(20, 30, p);
             r = copy;
         }},
    };
    const Pixel bg = backgroundGradient().at(20, 30);
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        Fixture f;
        f.comp.composeManual();
        // With empty decorations the composite shows the background at (20, 30).
        ASSERT_EQ(f.canvas.offscreen.at(20, 30), bg);
        w.write(f.canvas.PicRGB.persistent, makePixel(0, 255, 0));
        w.write(f.canvas.PicA.persistent, makePixel(255, 0, 0)); // opaque
        f.comp.composeManual();
        EXPECT_EQ(f.canvas.offscreen.at(20, 30), makePixel(0, 255, 0));
        // Only the colour layer changes here; the mask from the first write still holds the pixel
        // opaque.
        w.write(f.canvas.PicRGB.persistent, makePixel(0, 0, 255));
        f.comp.composeManual();
        EXPECT_EQ(f.canvas.offscreen.at(20, 30), makePixel(0, 0, 255));
        w.write(f.canvas.PicA.persistent, makePixel(0, 77, 77)); // red 0: transparent
        f.comp.composeManual();
        // For fill, the transparent mask now covers the whole layer, so the layer is empty again.
        EXPECT_EQ(f.canvas.offscreen.at(20, 30), bg);
    }
}

// Surfaces that show the same picture must each own their pixels, so a write to one cannot reach
// another, and recomposing leaves the background it starts from unchanged.
TEST(LayerCache, SurfacesShownTogetherStaySeparate) {
    Fixture f;
    const std::string face = f.dir.file("lianxing/oe01.mmp");
    test::writeSolidMmp(face, 4, 3, makePixel(10, 20, 30));
    f.p.slots.lianxingname = face;
    f.comp.composeManual();
    const Raster shown = f.canvas.offscreen;
    // A tool drawing on the visible canvas changes nothing else.
    f.canvas.Pichuaban.working.set(71, 61, makePixel(1, 1, 1));
    EXPECT_EQ(f.canvas.Pichuaban.persistent, shown);
    EXPECT_EQ(f.canvas.Pichuaban1.working, shown);
    EXPECT_EQ(f.canvas.offscreen, shown);
    // Nor does the next recomposition change the background it started from.
    const Raster background = f.canvas.Picbeijing.persistent;
    f.comp.composeManual();
    EXPECT_EQ(f.canvas.Picbeijing.persistent, background);
    // The working surface drawn on at (71, 61) is reset to the composite.
    EXPECT_EQ(f.canvas.Pichuaban.working, shown);
}

// Every composite over the generated library equals the straightforward recomposition, with a
// cold cache, a warm one and one too small to hold a portrait.
TEST(LayerCache, CompositesOverTheLibraryEqualTheReference) {
    // Skipped unless KM_APP_FOLDER names an existing generated library.
    const char* root = std::getenv("KM_APP_FOLDER");
    if (!root || !folderExists(root))
        GTEST_SKIP() << "KM_APP_FOLDER is not set or not generated";
    const AppFolder app(root);
    // The fixed seed 14 makes a failing portrait number repeat across runs.
    std::mt19937 g(14);
    auto pick = [&](const char* folder) {
        const std::vector<std::string> names = listFiles(app.folder(folder), "*.mmp");
        // A folder without .mmp files yields an empty string.
        return names.empty() ? std::string() : app.folder(folder) + names[g() % names.size()];
    };
    auto adjust = [&](int range) {
        std::uniform_int_distribution<int> d(-range, range);
        // About a third of the adjustments are 0, and the rest spread evenly from -range to range;
        // 250 fits easily in 16 bits.
        return std::int16_t(g() % 3 == 0 ? 0 : d(g));
    };
    // std::size_t(1) << 20 is 1 MiB.
    for (std::size_t budget : {LayerCache::kDefaultBudgetBytes, std::size_t(1) << 20}) {
        Portrait p;
        Canvas canvas = Canvas::atLoad();
        test::ScriptedRandom rng{{0.0}};
        Compositor comp(app, p, canvas, rng);
        // Replacing the cache by assignment gives this compositor the chosen budget.
        comp.layerCache() = LayerCache(budget);
        for (int i = 0; i < 24; ++i) {
            Slots& s = p.slots;
            s.faxingname = pick(i % 2 ? "faxing" : "faxingw");
            s.lianxingname = pick("lianxing");
            s.meimaoxingname = pick("meimao");
            s.yjzname = pick("yanjin");
            s.yjyname = pick("yanjinw");
            s.biziname = pick("bizi");
            s.zuixingname = pick("zuixing");
            s.huziname = pick("huzi");
            s.yanjingname = pick("yanjing");
            s.maoziname = pick("maozi");
            s.erhuanname = pick("erhuan");
            s.xianglianname = pick("xianglian");
            s.fuzhuangname = pick("fuzhuang");
            // Every sixth portrait (i = 5, 11, 17, 23) uses ±250.
            const int range = i % 6 == 5 ? 250 : 25; // now and then far off the canvas
            for (std::int16_t* v :
                 {&s.faxingWidth,   &s.faxingheight,   &s.faxingleft,    &s.faxingtop,
                  &s.lianxingWidth, &s.lianxingheight, &s.mmWidthz,      &s.mmheightz,
                  &s.mmleftz,       &s.mmtopz,         &s.mmWidthy,      &s.mmheighty,
                  &s.yjWidthz,      &s.yjheightz,      &s.yjWidthy,      &s.yjheighty,
                  &s.yjlefty,       &s.biziWidth,      &s.biziheight,    &s.bizileft,
                  &s.huziWidth,     &s.huziheight,     &s.zuixingWidth,  &s.zuixingheight,
                  &s.yanjingWidth,  &s.yanjingheight,  &s.maoziWidth,    &s.maoziheight,
                  &s.erhuanWidth,   &s.xianglianWidth, &s.fuzhuangWidth, &s.fuzhuangtop})
                *v = adjust(range);
            // Portraits 1, 5, 9 and so on get a patterned decoration starting at x = 60 + i, and
            // portraits 2, 6, 10 and so on clear the decorations. The rest keep whatever the
            // previous portrait left.
            if (i % 4 == 1) { // a few soft decorations
                Raster rgb(kCanvasWidth, kCanvasHeight, kDecorationFill);
                Raster a(kCanvasWidth, kCanvasHeight, 0);
                for (int y = 150; y < 260; ++y)
                    for (int x = 60 + i; x < 200; ++x) {
                        rgb.set(x, y, makePixel(x & 255, y & 255, (x * y) & 255));
                        // The mask's red channel, the one that sets opacity, runs across 0 to 255,
                        // so most pixels are partly transparent; green and blue stay at 9.
                        a.set(x, y, makePixel((x + y + i) & 255, 9, 9));
                    }
                canvas.PicRGB.assign(rgb);
                canvas.PicA.assign(a);
            } else if (i % 4 == 2) {
                emptyDecorations(canvas);
            }
            // The reference is computed once before both passes, so the warm pass must match the
            // same result as the cold one.
            const Raster want = test::referenceManualComposite(p, canvas);
            for (int pass = 0; pass < 2; ++pass) { // cold, then from memory
                comp.composeManual();
                ASSERT_EQ(canvas.offscreen, want) << "portrait " << i << " pass " << pass;
                ASSERT_EQ(canvas.Pichuaban.persistent, want);
            }
        }
        // Checked after all 24 portraits, with each budget.
        EXPECT_LE(comp.layerCache().stats().bytes, budget);
    }
}

} // namespace
} // namespace km
