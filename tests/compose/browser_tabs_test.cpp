/*
 * Tests the browser tabs. setTabFilters rewrites a category's filter letters for a tab index, and
 * browserNamePattern turns those letters into a file name pattern. Browser::refilter applies both
 * to the portrait and returns to the first page of the new list. The table starts each case from
 * given letters, so it shows which letters a tab clears, keeps or replaces.
 */
#include <gtest/gtest.h>

#include "compose/browser.h"
#include "support/fixtures.h"

namespace km {
namespace {

// The letters each tab sets and the pattern it leads to, from a given starting set of letters.
TEST(BrowserTabs, RefilterLettersAndPattern) {
    struct Case {
        Category c;
        int tab;
        Filters before;
        Filters after;
        const char* pattern;
    };
    // Each helper sets only one category's letters, so comparing whole Filters also proves that
    // other categories' letters are untouched.
    auto hair = [](std::string f1, std::string f2) {
        Filters f;
        f.faxingFilter1 = f1;
        f.faxingFilter2 = f2;
        return f;
    };
    auto face = [](std::string f1, std::string f2) {
        Filters f;
        f.lianxingFilter1 = f1;
        f.lianxingFilter2 = f2;
        return f;
    };
    auto brows = [](std::string f1, std::string f2) {
        Filters f;
        f.meimaoFilter1 = f1;
        f.meimaoFilter2 = f2;
        return f;
    };
    auto eyes = [](std::string f1, std::string f2) {
        Filters f;
        f.yjFilter1 = f1;
        f.yjFilter2 = f2;
        return f;
    };
    auto mouth = [](std::string f1, std::string f2) {
        Filters f;
        f.zuixingFilter1 = f1;
        f.zuixingFilter2 = f2;
        return f;
    };
    // Builds a Filters for a category with a single letter, chosen by member pointer.
    auto one = [](std::string Filters::*field, std::string v) {
        Filters f;
        f.*field = v;
        return f;
    };
    // Hair writes its second letter before its first: hair x and z gives z*x*. Face and eyebrows
    // write the first letter first. An empty letter leaves only the stars around it, as in *n* and
    // z**. Mouth puts its two letters side by side, as in qe*. Hair tab 10 is past the ten hair
    // tabs and changes nothing.
    const Case cases[] = {
        {Category::Hair, 0, hair("n", "c"), hair("", "z"), "z**"},
        {Category::Hair, 4, hair("", "z"), hair("", "l"), "l**"},
        {Category::Hair, 6, hair("", "z"), hair("", "j"), "j**"},
        {Category::Hair, 7, hair("", "z"), hair("n", ""), "*n*"}, // "长发" by length
        {Category::Hair, 8, hair("n", ""), hair("", "h"), "h**"},
        {Category::Hair, 9, hair("", "z"), hair("", "o"), "o**"},
        {Category::Hair, 10, hair("x", "z"), hair("x", "z"), "z*x*"}, // outside: letters stay
        {Category::Face, 5, face("o", "m"), face("s", "m"), "s*m*"},
        {Category::Face, 7, face("o", ""), face("v", ""), "v**"},
        {Category::Face, 9, face("o", "m"), face("z", ""), "z**"}, // "自添加"
        {Category::Eyebrows, 0, brows("y", "e"), brows("s", ""), "s**"},
        {Category::Eyebrows, 2, brows("s", "n"), brows("b", "n"), "b*n*"},
        {Category::Eyebrows, 3, brows("s", "n"), brows("", "e"), "*e*"},
        {Category::Eyebrows, 4, brows("s", "e"), brows("", "n"), "*n*"},
        {Category::Eyebrows, 5, brows("s", "n"), brows("w", ""), "w**"},
        {Category::Eyebrows, 8, brows("s", "m"), brows("o", ""), "o**"},
        {Category::Eyes, 1, eyes("c", "m"), eyes("p", "m"), "*p*m*"},
        {Category::Eyes, 8, eyes("c", ""), eyes("w", ""), "*w**"},
        {Category::Eyes, 11, eyes("c", ""), eyes("f", ""), "*f**"},
        {Category::Nose, 3, one(&Filters::biziFilter1, "c"), one(&Filters::biziFilter1, "P"), "P*"},
        {Category::Nose, 6, one(&Filters::biziFilter1, "c"), one(&Filters::biziFilter1, "k"), "k*"},
        {Category::Beard, 6, one(&Filters::huziFilter1, "y"), one(&Filters::huziFilter1, "r"),
         "*r*"},
        {Category::Mouth, 9, mouth("c", "e"), mouth("q", "e"), "qe*"},
        {Category::Mouth, 3, mouth("c", ""), mouth("p", ""), "p*"},
        {Category::Glasses, 1, one(&Filters::yanjingFilter1, "j"),
         one(&Filters::yanjingFilter1, "m"), "*m*"},
        {Category::Clothing, 1, one(&Filters::fuzhuangFilter1, "m"),
         one(&Filters::fuzhuangFilter1, "w"), "w*"},
        {Category::Hat, 0, Filters{}, Filters{}, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(categoryInfo(c.c).prefix) + " tab " + std::to_string(c.tab));
        Filters f = c.before;
        setTabFilters(c.c, c.tab, f);
        EXPECT_EQ(f, c.after);
        EXPECT_EQ(browserNamePattern(c.c, f), c.pattern);
    }
}

// Thirteen c names and thirteen b names, numbered 10 to 22. The nose pattern c* matches the 13 c
// files, which make three pages.
TEST(BrowserTabs, RefilterReturnsToPageOneOfTheNewList) {
    test::TempDir dir;
    test::makeAppFolders(dir.path());
    AppFolder app(dir.path());
    for (int i = 10; i < 23; ++i) {
        test::writeSolidMmp(app.file("bizi", "c" + std::to_string(i) + ".mmp"), 2, 2, 0);
        test::writeSolidMmp(app.file("bizi", "b" + std::to_string(i) + ".mmp"), 2, 2, 0);
    }
    Portrait p;
    p.woman = true;
    Browser b;
    b.open(app, p, Category::Nose);
    // Two next() calls reach page 3 of the c list.
    ASSERT_TRUE(b.next());
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.tkPage(), 3);
    b.refilter(app, p, 1); // "扁鼻子"
    EXPECT_EQ(p.filters.biziFilter1, "b");
    EXPECT_EQ(b.tkPage(), 1);
    EXPECT_EQ(b.tkFirst(), 0);
    EXPECT_FALSE(b.previousEnabled());
    EXPECT_TRUE(b.nextEnabled());
    // Tab 1 switches the list to the 13 b files, and descending order puts b22 first.
    EXPECT_EQ(b.entryAt(0), app.file("bizi", "b22.mmp"));
    EXPECT_EQ(b.tkCount(), 13);
}

} // namespace
} // namespace km
