/*
 * Tests how Browser::open builds its match list from an app folder: which files in a category's
 * folder pass the name pattern, the descending order by name, how many pages and thumbnails the
 * first page has, and which folder, pattern and filter letters each category opens with. Each test
 * builds a Library, writes small solid images under a temporary root, opens a Browser on a
 * Portrait, and compares tkList, counts and page state. Opening also writes into the Portrait
 * (tkCategory and filter letters), so the opening tests check the portrait after the call as well.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "compose/browser.h"
#include "support/fixtures.h"

namespace km {
namespace {

// Temporary root with the app subfolders, an AppFolder on it and a default Portrait. The
// declaration order matters: dir must exist before app is built from its path. The constructor
// body creates the subfolders only after all members are built.
struct Library {
    test::TempDir dir;
    AppFolder app{dir.path()};
    Portrait p;
    Library() { test::makeAppFolders(dir.path()); }
    // Writes a readable 4 x 4 solid image; the listing tests look only at its name, never its
    // pixels.
    void add(const std::string& folder, const std::string& name) {
        test::writeSolidMmp(app.file(folder, name), 4, 4, makePixel(10, 20, 30));
    }
    // Cuts each listed path after its last '/', so the expected vectors do not depend on the
    // temporary root.
    std::vector<std::string> names(const Browser& b) const {
        std::vector<std::string> out;
        for (const std::string& path : b.tkList())
            out.push_back(path.substr(path.rfind('/') + 1));
        return out;
    }
};

// Pads to two digits so that string order matches numeric order: numbered('c', 7) gives "c07.mmp"
// and numbered('c', 14) gives "c14.mmp". Without the padding, "c7" would sort above "c14".
std::string numbered(char letter, int n) {
    return std::string(1, letter) + (n < 10 ? "0" : "") + std::to_string(n) + ".mmp";
}

// The nose opening pattern is c*, as in the opening table below, so b05 is left out. The three c
// files come back from the highest name to the lowest, as full paths inside bizi.
TEST(BrowserListing, SortsDescendingByName) {
    Library lib;
    for (const char* n : {"c01.mmp", "c10.mmp", "c02.mmp", "b05.mmp"})
        lib.add("bizi", n);
    Browser b;
    b.open(lib.app, lib.p, Category::Nose);
    EXPECT_EQ(lib.names(b), (std::vector<std::string>{"c10.mmp", "c02.mmp", "c01.mmp"}));
    EXPECT_EQ(b.tkList()[0], lib.app.file("bizi", "c10.mmp"));
}

// C05.mmp still passes a pattern whose letter is a lower-case c, so matching ignores case while
// ordering does not.
TEST(BrowserListing, MatchesWithoutCaseButSortsByCodeUnits) {
    Library lib;
    lib.add("bizi", "C05.mmp");
    lib.add("bizi", "c01.mmp");
    Browser b;
    b.open(lib.app, lib.p, Category::Nose);
    // 'c' (0x63) sorts above 'C' (0x43).
    EXPECT_EQ(lib.names(b), (std::vector<std::string>{"c01.mmp", "C05.mmp"}));
}

// Matches, page count label, the kind of the first page, "下一页" and the thumbnails drawn.
TEST(BrowserListing, CountsAndFirstPageByNumberOfMatches) {
    struct Case {
        int matches;
        const char* label;
        Browser::Page page;
        bool next;
        int thumbnails;
    };
    // The page labels fit a count of n / 6 + 1 in integer division: 5 gives 1, 6 gives 2, 14 and
    // 15 give 3, and 40 gives 7. A Full first page draws 6 thumbnails and enables next.
    const Case cases[] = {
        {0, "共1页", Browser::Page::Last, false, 0}, {1, "共1页", Browser::Page::Last, false, 1},
        {5, "共1页", Browser::Page::Last, false, 5}, {6, "共2页", Browser::Page::Full, true, 6},
        {14, "共3页", Browser::Page::Full, true, 6}, {15, "共3页", Browser::Page::Full, true, 6},
        {40, "共7页", Browser::Page::Full, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.matches);
        Library lib;
        lib.add("bizi", "x99.mmp"); // never matches the opening letter
        // Names run from c01 up to the count, so numbered('c', matches) is the highest and is
        // expected in slot 0.
        for (int i = 1; i <= c.matches; ++i)
            lib.add("bizi", numbered('c', i));
        Browser b;
        b.open(lib.app, lib.p, Category::Nose);
        EXPECT_EQ(b.tkCount(), c.matches);
        EXPECT_EQ(pageCountLabel(b.tkCount()), c.label);
        EXPECT_EQ(b.page(), c.page);
        EXPECT_EQ(b.nextEnabled(), c.next);
        EXPECT_FALSE(b.previousEnabled());
        EXPECT_EQ(b.thumbnailsOnPage(), c.thumbnails);
        EXPECT_EQ(b.tkPage(), 1);
        if (c.matches > 0)
            EXPECT_EQ(b.entryAt(0), lib.app.file("bizi", numbered('c', c.matches)));
        // The slot right after the last drawn thumbnail picks nothing: slot 0 with no matches,
        // slot 6 on a full page.
        EXPECT_EQ(b.entryAt(c.thumbnails), "");
    }
}

// Twenty matches make four pages (6 + 6 + 6 + 2). Walking them collects every entry once, in the
// same order as tkList.
TEST(BrowserListing, ListGrowsPastFourteenAndKeepsEveryMatch) {
    Library lib;
    for (int i = 1; i <= 20; ++i)
        lib.add("bizi", numbered('c', i));
    Browser b;
    b.open(lib.app, lib.p, Category::Nose);
    ASSERT_EQ(b.tkCount(), 20);
    std::vector<std::string> seen;
    // The body runs before the first next(), so page 1 is read too. next() returns false on the
    // last page, which ends the loop.
    do {
        for (int s = 0; s < b.thumbnailsOnPage(); ++s)
            seen.push_back(b.entryAt(s));
    } while (b.next());
    ASSERT_EQ(seen.size(), 20u);
    EXPECT_EQ(seen, b.tkList());
    EXPECT_EQ(b.tkPage(), 4);
}

// Every opening: category code, folder (woman's where the table has one), letters, pattern.
TEST(BrowserOpening, SetsFolderLettersAndPatternPerCategory) {
    struct Case {
        Category c;
        bool woman;
        const char* folder;
        const char* pattern;
    };
    // Categories with a second folder ending in w switch on p.woman. Categories listed only with
    // woman set have a single folder, which must be used either way.
    const Case cases[] = {
        {Category::Hair, false, "faxing", "z**"},     {Category::Hair, true, "faxingw", "z**"},
        {Category::Face, false, "lianxing", "o**"},   {Category::Face, true, "lianxingw", "o**"},
        {Category::Eyebrows, false, "meimao", "s**"}, {Category::Eyebrows, true, "meimaow", "s**"},
        {Category::Eyes, false, "yanjin", "c**"},     {Category::Eyes, true, "yanjinw", "c**"},
        {Category::Nose, true, "bizi", "c*"},         {Category::Beard, true, "huzi", "*y*"},
        {Category::Mouth, false, "zuixing", "c*"},    {Category::Mouth, true, "zuixingw", "c*"},
        {Category::Hat, true, "maozi", "*"},          {Category::Glasses, true, "yanjing", "*j*"},
        {Category::Earrings, true, "erhuan", "*"},    {Category::Necklace, true, "xianglian", "*"},
        {Category::Clothing, true, "fuzhuang", "m*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(categoryInfo(c.c).prefix) + (c.woman ? " woman" : ""));
        Library lib;
        lib.p.woman = c.woman;
        Browser b;
        b.open(lib.app, lib.p, c.c);
        // Opening stores the category in the portrait as its integer value.
        EXPECT_EQ(lib.p.tkCategory, int(c.c));
        EXPECT_EQ(b.tkFolder(), lib.app.folder(c.folder));
        // tkPattern is expected to be the folder path with the pattern text appended directly.
        EXPECT_EQ(b.tkPattern(), lib.app.folder(c.folder) + c.pattern);
    }
}

// Eyes has 12 tabs at 6 per row, so two rows; Hat has a single tab.
TEST(BrowserOpening, TabCaptionsAndRows) {
    EXPECT_EQ(browserTabs(Category::Hair).captions.size(), 10u);
    EXPECT_EQ(browserTabs(Category::Hair).captions[7], "长发");
    EXPECT_EQ(browserTabs(Category::Eyebrows).captions.size(), 9u);
    EXPECT_EQ(browserTabs(Category::Eyes).captions.size(), 12u);
    EXPECT_EQ(browserTabs(Category::Eyes).tabsPerRow, 6);
    EXPECT_EQ(browserTabs(Category::Beard).captions.size(), 7u);
    EXPECT_EQ(browserTabs(Category::Hat).captions, (std::vector<std::string_view>{"帽子"}));
    EXPECT_EQ(browserTabs(Category::Clothing).captions,
              (std::vector<std::string_view>{"男装", "女装"}));
    EXPECT_EQ(browserTabs(Category::Glasses).captions,
              (std::vector<std::string_view>{"近视镜", "太阳镜"}));
}

// Mouth opens with c*, but the second letter m set beforehand narrows the list. ce02 and cn04 fail
// the second letter and hm03 fails the first. xcm05 fails because the first letter must be the
// name's first character.
TEST(BrowserOpening, KeepsConditionLettersThatTheTableDoesNotSet) {
    Library lib;
    for (const char* n : {"cm01.mmp", "ce02.mmp", "hm03.mmp", "cn04.mmp", "xcm05.mmp"})
        lib.add("zuixing", n);
    lib.p.filters.zuixingFilter2 = "m"; // the age letter chosen in the conditions window
    Browser b;
    b.open(lib.app, lib.p, Category::Mouth);
    EXPECT_EQ(lib.names(b), (std::vector<std::string>{"cm01.mmp"}));
    EXPECT_EQ(lib.p.filters.zuixingFilter2, "m");
}

// Eyebrows open with s**. A preset second letter e is emptied on opening, so all three files show.
// A preset n survives and keeps only sn01.
TEST(BrowserOpening, EyebrowDensityLightIsClearedOthersNarrow) {
    Library lib;
    for (const char* n : {"sn01.mmp", "sm02.mmp", "se03.mmp"})
        lib.add("meimao", n);
    Browser b;
    lib.p.filters.meimaoFilter2 = "e";
    b.open(lib.app, lib.p, Category::Eyebrows);
    EXPECT_EQ(lib.p.filters.meimaoFilter2, "");
    EXPECT_EQ(b.tkCount(), 3);
    lib.p.filters.meimaoFilter2 = "n";
    b.open(lib.app, lib.p, Category::Eyebrows);
    EXPECT_EQ(lib.p.filters.meimaoFilter2, "n");
    EXPECT_EQ(lib.names(b), (std::vector<std::string>{"sn01.mmp"}));
}

// With woman set, eyes come from yanjinw, so the cm01 in yanjin is not listed. The nose has only
// bizi, which is listed regardless of the flag.
TEST(BrowserOpening, WomanListsWomansEyesButTheOnlyNoseFolder) {
    Library lib;
    lib.add("yanjin", "cm01.mmp");
    lib.add("yanjinw", "ce01.mmp");
    lib.add("yanjinw", "ce02.mmp");
    lib.add("bizi", "c01.mmp");
    lib.p.woman = true;
    Browser b;
    b.open(lib.app, lib.p, Category::Eyes);
    EXPECT_EQ(lib.names(b), (std::vector<std::string>{"ce02.mmp", "ce01.mmp"}));
    EXPECT_EQ(b.tkList()[0], lib.app.file("yanjinw", "ce02.mmp"));
    b.open(lib.app, lib.p, Category::Nose);
    EXPECT_EQ(b.tkList(), (std::vector<std::string>{lib.app.file("bizi", "c01.mmp")}));
}

} // namespace
} // namespace km
