/*
 * Tests paging through the browser's match list six thumbnails at a time. It also covers storing a
 * picked path in each category's slot, the eye and eyebrow side options, thumbnail placement per
 * category, and rendering onto a white buffer. Paging state is set by open(). When the matching
 * button is disabled, next() and previous() return false and change nothing. entryAt(slot) reads
 * the list from tkFirst onward and gives an empty string past the thumbnails of the current page.
 */
#include <gtest/gtest.h>

#include "compose/browser.h"
#include "compose/feature_image.h"
#include "support/fixtures.h"

namespace km {
namespace {

// Names run c100, c101 and so on, all three digits long, so string order equals numeric order and
// every name passes the nose pattern c*. The local Portrait ends with the function; callers use
// only the returned Browser's own state.
Browser openedWith(int matches, test::TempDir& dir, AppFolder& app) {
    test::makeAppFolders(dir.path());
    for (int i = 0; i < matches; ++i)
        test::writeSolidMmp(app.file("bizi", "c" + std::to_string(100 + i) + ".mmp"), 2, 2, 0);
    Portrait p;
    Browser b;
    b.open(app, p, Category::Nose);
    return b;
}

// Path of the i-th file written by openedWith. In descending order, index matches - 1 sits in slot
// 0 of page 1.
std::string nose(const AppFolder& app, int i) {
    return app.file("bizi", "c" + std::to_string(100 + i) + ".mmp");
}

// Exactly six matches give a Full page 1 with next enabled, then a Last page 2 with zero
// thumbnails and next disabled.
TEST(BrowserPaging, SixMatchesEndOnAnEmptySecondPage) {
    test::TempDir dir;
    AppFolder app(dir.path());
    Browser b = openedWith(6, dir, app);
    EXPECT_EQ(b.page(), Browser::Page::Full);
    EXPECT_TRUE(b.nextEnabled());
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.tkPage(), 2);
    EXPECT_EQ(b.page(), Browser::Page::Last);
    EXPECT_EQ(b.thumbnailsOnPage(), 0);
    EXPECT_FALSE(b.nextEnabled());
    EXPECT_TRUE(b.previousEnabled());
    EXPECT_FALSE(b.next()); // disabled: nothing changes
    EXPECT_EQ(b.tkPage(), 2);
    ASSERT_TRUE(b.previous());
    EXPECT_EQ(b.tkPage(), 1);
    EXPECT_FALSE(b.previousEnabled());
    EXPECT_TRUE(b.nextEnabled());
    // Descending order puts c105 in slot 0, so slot 5 holds the lowest name, c100.
    EXPECT_EQ(b.entryAt(5), nose(app, 0));
    EXPECT_FALSE(b.previous());
}

TEST(BrowserPaging, FourteenMatchesWalkThreePages) {
    test::TempDir dir;
    AppFolder app(dir.path());
    Browser b = openedWith(14, dir, app);
    // Descending: page 1 shows c113..c108, page 2 c107..c102, page 3 c101 and c100.
    EXPECT_EQ(b.entryAt(0), nose(app, 13));
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.page(), Browser::Page::Full);
    EXPECT_TRUE(b.nextEnabled());
    // tkFirst is the list index shown in slot 0. On page 2 it is 6: list[6] is c107 and list[11]
    // is c102, so entryAt(5) is nose 2.
    EXPECT_EQ(b.tkFirst(), 6);
    EXPECT_EQ(b.entryAt(0), nose(app, 7));
    EXPECT_EQ(b.entryAt(5), nose(app, 2));
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.page(), Browser::Page::Last);
    // 14 - 12 leaves 2 entries for the Last page: c101 and c100.
    EXPECT_EQ(b.tkLastPageCount(), 2);
    EXPECT_EQ(b.entryAt(0), nose(app, 1));
    EXPECT_EQ(b.entryAt(1), nose(app, 0));
    EXPECT_EQ(b.entryAt(2), ""); // an empty slot picks nothing
    EXPECT_EQ(pageLabel(b.tkPage()), "第3页");
    ASSERT_TRUE(b.previous());
    EXPECT_TRUE(b.previousEnabled()); // page 2 still has a previous page
    EXPECT_TRUE(b.nextEnabled());
    EXPECT_EQ(b.entryAt(0), nose(app, 7));
}

// Five matches fit entirely on page 1, so slot 4 holds the lowest name, c100.
TEST(BrowserPaging, FewerThanSixIsOneLastPage) {
    test::TempDir dir;
    AppFolder app(dir.path());
    Browser b = openedWith(5, dir, app);
    EXPECT_EQ(b.page(), Browser::Page::Last);
    EXPECT_EQ(b.tkLastPageCount(), 5);
    EXPECT_FALSE(b.nextEnabled());
    EXPECT_FALSE(b.next());
    EXPECT_EQ(b.entryAt(4), nose(app, 0));
}

// Picking a path writes only the picked category's slot. Resetting that slot to an empty string
// must give back the default-constructed Slots. Eyes are covered by the next test because they
// depend on the side flags.
TEST(BrowserPick, StoresThePathInTheCategorysSlot) {
    struct Case {
        Category c;
        std::string Slots::*slot;
    };
    const Case cases[] = {
        {Category::Hair, &Slots::faxingname},         {Category::Face, &Slots::lianxingname},
        {Category::Eyebrows, &Slots::meimaoxingname}, {Category::Nose, &Slots::biziname},
        {Category::Beard, &Slots::huziname},          {Category::Mouth, &Slots::zuixingname},
        {Category::Hat, &Slots::maoziname},           {Category::Glasses, &Slots::yanjingname},
        {Category::Earrings, &Slots::erhuanname},     {Category::Necklace, &Slots::xianglianname},
        {Category::Clothing, &Slots::fuzhuangname},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.c));
        Portrait p;
        const Slots before = p.slots;
        ASSERT_TRUE(pickImage(p, c.c, "/lib/picked.mmp"));
        EXPECT_EQ(p.slots.*c.slot, "/lib/picked.mmp");
        p.slots.*c.slot = "";
        EXPECT_EQ(p.slots, before); // nothing else changed
    }
    // An empty path or Category::None is refused, and every slot keeps its default.
    Portrait p;
    EXPECT_FALSE(pickImage(p, Category::Nose, ""));
    EXPECT_FALSE(pickImage(p, Category::None, "/lib/x.mmp"));
    EXPECT_EQ(p.slots, Slots{});
}

// The side option decides which eye slots a pick replaces: both, only yjzname, or only yjyname.
TEST(BrowserPick, EyesFollowTheSideOptions) {
    struct Case {
        void (*side)(Portrait&);
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {chooseBothEyes, "new", "new"},
        {chooseLeftEye, "new", "old-right"},
        {chooseRightEye, "old-left", "new"},
    };
    for (const Case& c : cases) {
        Portrait p;
        p.slots.yjzname = "old-left";
        p.slots.yjyname = "old-right";
        c.side(p);
        pickImage(p, Category::Eyes, "new");
        EXPECT_EQ(p.slots.yjzname, c.left);
        EXPECT_EQ(p.slots.yjyname, c.right);
    }
}

// Choosing one side changes only the portrait's flags. Choosing both zeroes the eight size and
// offset adjustments of that feature and leaves the other feature and biziWidth alone.
TEST(BrowserSides, BothZeroesTheEightAdjustmentsOneSideChangesOnlyFlags) {
    Portrait p;
    Slots& s = p.slots;
    // Gives every adjustment a non-zero value so that any reset shows up in the comparison.
    auto dirty = [&] {
        s.yjWidthz = s.yjWidthy = s.yjheightz = s.yjheighty = 3;
        s.yjleftz = s.yjtopz = s.yjlefty = s.yjtopy = 4;
        s.mmWidthz = s.mmWidthy = s.mmheightz = s.mmheighty = 5;
        s.mmleftz = s.mmtopz = s.mmlefty = s.mmtopy = 6;
        s.biziWidth = 7;
    };
    dirty();
    const Slots dirtied = s;
    chooseLeftEye(p);
    // The right eyebrow leaves both mmBoth and mmLeft false.
    chooseRightEyebrow(p);
    EXPECT_EQ(s, dirtied);
    EXPECT_FALSE(p.yjBoth);
    EXPECT_TRUE(p.yjLeft);
    EXPECT_FALSE(p.mmBoth);
    EXPECT_FALSE(p.mmLeft);
    chooseLeftEyebrow(p);
    EXPECT_TRUE(p.mmLeft);

    // Both eyes clears yjLeft and zeroes only the yj fields. The mm fields keep 5 and 6 until
    // chooseBothEyebrows.
    chooseBothEyes(p);
    EXPECT_TRUE(p.yjBoth);
    EXPECT_FALSE(p.yjLeft);
    Slots expected = dirtied;
    expected.yjWidthz = expected.yjWidthy = expected.yjheightz = expected.yjheighty = 0;
    expected.yjleftz = expected.yjtopz = expected.yjlefty = expected.yjtopy = 0;
    EXPECT_EQ(s, expected);

    chooseBothEyebrows(p);
    EXPECT_TRUE(p.mmBoth);
    EXPECT_FALSE(p.mmLeft);
    expected.mmWidthz = expected.mmWidthy = expected.mmheightz = expected.mmheighty = 0;
    expected.mmleftz = expected.mmtopz = expected.mmlefty = expected.mmtopy = 0;
    EXPECT_EQ(s, expected);
    EXPECT_EQ(s.biziWidth, 7);
}

// Each case gives an image size W x H and the rectangle it is drawn into. The notes show unrounded
// values, and halves round to the even neighbour: 12.5 gives 12, 37.5 gives 38, -2.5 gives -2. A
// nose scales to height 80 and centres in the 100-wide buffer: 100 x 160 scales by 0.5 to 50 wide,
// and x = (100 - 50) / 2 = 25.
TEST(BrowserThumbnails, GeometryPerCategory) {
    struct Case {
        Category c;
        int W, H;
        Rect r;
    };
    const Case cases[] = {
        {Category::Hair, 380, 300, {-12, -2, 120, 95}}, // h = R(94.7) = 95, y = R(-2.5) = -2
        {Category::Face, 240, 320, {0, 0, 98, 130}},    // d = 97.5: x = R(0.25), w = R(97.5)
        {Category::Face, 260, 300, {-7, 0, 113, 130}},  // d = 112.67: x = R(-7.33)
        {Category::Eyebrows, 180, 40, {0, 4, 160, 36}},
        {Category::Eyes, 150, 60, {4, 3, 150, 40}},
        {Category::Nose, 100, 160, {25, 10, 50, 80}},    // d = 50
        {Category::Nose, 90, 80, {5, 10, 90, 80}},       // d = 90
        {Category::Beard, 200, 100, {-21, 12, 140, 70}}, // y = R(12.5) = 12
        {Category::Mouth, 100, 40, {0, 30, 98, 39}},     // h = R(39.2), y = R(30.5) = 30
        {Category::Hat, 380, 190, {-10, 20, 120, 60}},
        {Category::Glasses, 180, 60, {12, -2, 130, 43}}, // h = R(43.33)
        {Category::Earrings, 80, 40, {9, 40, 80, 40}},
        {Category::Necklace, 200, 50, {0, 38, 100, 25}},  // y = R(37.5) = 38
        {Category::Clothing, 400, 180, {0, 28, 100, 45}}, // y = R(27.5) = 28
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.c));
        EXPECT_EQ(thumbnailRect(c.c, c.W, c.H), c.r);
    }
}

TEST(BrowserThumbnails, DrawsOnWhiteClippedToTheBuffer) {
    // An opaque red nose of 10 x 16 lands at (R((100 - 50) / 2), 10) scaled to 50 x 80.
    Raster red(10, 16, makePixel(255, 0, 0));
    // A nose renders into a 100 x 100 buffer.
    Raster t = renderThumbnail(Category::Nose, red);
    ASSERT_EQ(t.width(), 100);
    ASSERT_EQ(t.height(), 100);
    const Pixel white = makePixel(255, 255, 255);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Every pixel inside the 50 x 80 rectangle must be red and every pixel outside white,
            // so the scaled image fills its rectangle exactly.
            const bool inside = x >= 25 && x < 75 && y >= 10 && y < 90;
            ASSERT_EQ(t.at(x, y), inside ? red.at(0, 0) : white) << x << "," << y;
        }
    // A hair image starts 12 pixels left of the buffer: the buffer's left column is covered.
    Raster hair = renderThumbnail(Category::Hair, Raster(120, 90, makePixel(0, 0, 255)));
    // The hair rectangle runs from x = -12 and is 120 wide, so it covers columns -12 to 107,
    // including both column 0 and column 99.
    EXPECT_EQ(hair.at(0, 50), makePixel(0, 0, 255));
    EXPECT_EQ(hair.at(99, 50), makePixel(0, 0, 255));
    // Transparent pixels leave the white buffer.
    Raster clear = renderThumbnail(Category::Eyes, Raster(150, 60, 0));
    // Eyes use the wide buffer sizes instead of 100 x 100.
    EXPECT_EQ(clear.width(), kWideThumbWidth);
    EXPECT_EQ(clear.height(), kWideThumbHeight);
    EXPECT_EQ(clear.at(80, 20), white);
}

// Loading fails for bytes that are not an image and for a missing file. A valid 5 x 8 nose scales
// to 50 x 80 at (25, 10), which covers the centre pixel (50, 50).
TEST(BrowserThumbnails, UnreadableFileIsAnError) {
    test::TempDir dir;
    test::writeFileBytes(dir.file("short.mmp"), "not an image");
    EXPECT_FALSE(loadThumbnail(Category::Nose, dir.file("short.mmp")));
    EXPECT_FALSE(loadThumbnail(Category::Nose, dir.file("missing.mmp")));
    test::writeSolidMmp(dir.file("ok.mmp"), 5, 8, makePixel(0, 255, 0));
    Result<Raster> ok = loadThumbnail(Category::Nose, dir.file("ok.mmp"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at(50, 50), makePixel(0, 255, 0));
}

} // namespace
} // namespace km
