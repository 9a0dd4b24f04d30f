/*
 * Checks categoryButtonRelease, the handler for releasing a category button. It runs against a
 * RecordingActions and a RecordingHost that append to one shared log, so the tests can compare
 * both which procedures were asked for and their order. A left click positions the sliders,
 * highlights the category, then opens the browser or, if the category is already current, redraws
 * it, and finally sets up the browser window. A right click puts the category's default image into
 * its slot, recomposes, snapshots, may set a keep flag, and sets up the window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "compose/browser_fakes.h"
#include "compose/category_command.h"
#include "support/fixtures.h"

namespace km {
namespace {

using Calls = std::vector<std::string>;

// actions and host are declared after p and log, because they hold references to them.
struct MainWindow {
    test::TempDir dir;
    AppFolder app{dir.path()};
    Portrait p;
    Calls log;
    test::RecordingActions actions{p, log};
    test::RecordingHost host{log};
    MainWindow() {
        test::makeAppFolders(dir.path());
        // Only these folders get a default 000.mmp. The right-click table expects the remaining
        // categories to take the empty image. The women's w folders hold their defaults as
        // 000.bmp.mmp.
        for (const char* f :
             {"lianxing", "meimao", "yanjin", "zuixing", "bizi", "huzi", "fuzhuang"})
            test::writeSolidMmp(app.file(f, "000.mmp"), 2, 2, 0);
        for (const char* f : {"lianxingw", "meimaow", "yanjinw", "zuixingw"})
            test::writeSolidMmp(app.file(f, "000.bmp.mmp"), 2, 2, 0);
    }
    // right selects the right button; false means the left.
    Status click(Category c, bool right) {
        return categoryButtonRelease(app, p, actions, host, c, right);
    }
};

TEST(CategoryButtons, LeftClickOpensTheBrowserThenRedraws) {
    MainWindow w;
    w.p.slots.bizileft = 4;
    ASSERT_TRUE(w.click(Category::Nose, false));
    EXPECT_EQ(w.log, (Calls{"sliders", "highlight bizi", "browser bizi", "setup bizi"}));
    // bizileft 4 reaches the horizontal slider unchanged, at index 2.
    EXPECT_EQ(w.host.sliders, (SliderValues{0, 0, 4, 0}));
    EXPECT_EQ(w.p.current, Category::Nose);

    w.log.clear();
    ASSERT_TRUE(w.click(Category::Nose, false)); // already current: a random nose
    EXPECT_EQ(w.log, (Calls{"sliders", "highlight bizi", "redraw bizi", "setup bizi"}));

    w.log.clear();
    ASSERT_TRUE(w.click(Category::Hat, false)); // accessories open the browser the same way
    EXPECT_EQ(w.log, (Calls{"sliders", "highlight maozi", "browser maozi", "setup maozi"}));
    EXPECT_EQ(w.p.current, Category::Hat);
    // A left click sets no keep flag.
    EXPECT_EQ(w.p.keep, (std::array<bool, kKeepFlags>{}));
}

// Right click: default image, recompose, snapshot; keep flag for the face categories; current
// category and highlight only for face shape, eyebrows, eyes, nose and mouth.
TEST(CategoryButtons, RightClickPutsTheDefaultInAndKeepsIt) {
    struct Case {
        Category c;
        std::string Slots::*slot;
        const char* folder; // of the expected path; empty = the empty image
        bool current;
    };
    const Case cases[] = {
        {Category::Hair, &Slots::faxingname, "", false},
        {Category::Face, &Slots::lianxingname, "lianxing", true},
        {Category::Eyebrows, &Slots::meimaoxingname, "meimao", true},
        {Category::Eyes, &Slots::yjzname, "yanjin", true},
        {Category::Nose, &Slots::biziname, "bizi", true},
        {Category::Beard, &Slots::huziname, "huzi", false},
        {Category::Mouth, &Slots::zuixingname, "zuixing", true},
        {Category::Hat, &Slots::maoziname, "", false},
        {Category::Glasses, &Slots::yanjingname, "", false},
        {Category::Earrings, &Slots::erhuanname, "", false},
        {Category::Necklace, &Slots::xianglianname, "", false},
        {Category::Clothing, &Slots::fuzhuangname, "fuzhuang", false},
    };
    for (const Case& c : cases) {
        const std::string prefix(categoryInfo(c.c).prefix);
        SCOPED_TRACE(prefix);
        MainWindow w;
        // Starting from Hat shows which categories leave current alone on a right click.
        w.p.current = Category::Hat;
        ASSERT_TRUE(w.click(c.c, true));
        const std::string expected =
            *c.folder ? w.app.file(c.folder, "000.mmp") : w.app.emptyImage();
        EXPECT_EQ(w.p.slots.*c.slot, expected);
        Calls calls;
        if (c.c != Category::Hair)
            calls.push_back("sliders");
        if (c.current)
            calls.push_back("highlight " + prefix);
        calls.push_back("recompose");
        calls.push_back("snapshot");
        // A negative keepIndex means the category has no keep flag, so no "keep" call is logged.
        const int keep = categoryInfo(c.c).keepIndex;
        if (keep >= 0)
            calls.push_back("keep");
        calls.push_back("setup " + prefix);
        EXPECT_EQ(w.log, calls);
        std::array<bool, kKeepFlags> flags{};
        if (keep >= 0)
            flags[std::size_t(keep)] = true;
        EXPECT_EQ(w.p.keep, flags);
        EXPECT_EQ(w.p.current, c.current ? c.c : Category::Hat);
    }
}

// Both eye slots receive the same default path.
TEST(CategoryButtons, RightClickOnEyesSetsBothEyes) {
    MainWindow w;
    w.p.slots.yjyname = "right";
    w.click(Category::Eyes, true);
    EXPECT_EQ(w.p.slots.yjzname, w.app.file("yanjin", "000.mmp"));
    EXPECT_EQ(w.p.slots.yjyname, w.p.slots.yjzname);
}

TEST(CategoryButtons, WomansDefaultNameIsLookedUpInHerFolder) {
    MainWindow w;
    w.p.woman = true;
    w.click(Category::Face, true);
    // Found in "lianxingw", stored below "lianxing".
    EXPECT_EQ(w.p.slots.lianxingname, w.app.file("lianxing", "000.bmp.mmp"));
    w.click(Category::Nose, true);
    EXPECT_EQ(w.p.slots.biziname, w.app.file("bizi", "000.mmp"));
}

// The click reports failure and the slot is left as it was, yet the nose's keep flag at index 4 is
// still set.
TEST(CategoryButtons, MissingDefaultKeepsTheImageAndReports) {
    MainWindow w;
    std::filesystem::remove(w.app.file("bizi", "000.mmp"));
    w.p.slots.biziname = "current";
    Status st = w.click(Category::Nose, true);
    EXPECT_FALSE(st);
    EXPECT_EQ(w.p.slots.biziname, "current");
    EXPECT_TRUE(w.p.keep[4]);
}

// The sliders show the mouth's width of 6, while tkCategory still names the nose, so a slider
// release would still adjust the nose.
TEST(CategoryButtons, RightClickOnMouthLeavesTheSlidersOnTheBrowsedCategory) {
    MainWindow w;
    w.p.tkCategory = std::uint8_t(Category::Nose);
    w.p.slots.zuixingWidth = 6;
    w.click(Category::Mouth, true);
    EXPECT_EQ(w.host.sliders[0], 6);                // positioned from the mouth...
    EXPECT_EQ(w.p.tkCategory, int(Category::Nose)); // ...but still adjusting the nose
    EXPECT_EQ(w.p.current, Category::Mouth);
}

// A right click on hair never positions the sliders, but a left click does, and faxingWidth 10 is
// shown halved as 5.
TEST(CategoryButtons, HairRightClickLeavesTheSliders) {
    MainWindow w;
    w.click(Category::Hair, true);
    EXPECT_EQ(std::count(w.log.begin(), w.log.end(), "sliders"), 0);
    w.log.clear();
    w.p.slots.faxingWidth = 10;
    w.click(Category::Hair, false);
    EXPECT_EQ(w.log.front(), "sliders");
    EXPECT_EQ(w.host.sliders[0], 5);
}

} // namespace
} // namespace km
