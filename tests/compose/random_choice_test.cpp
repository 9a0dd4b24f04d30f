/*
 * Tests the random choice of a feature image. choicePattern turns a category's filter letters and
 * a drawn number into a wildcard pattern. RandomChooser draws numbers from a ScriptedRandom or a
 * SeededRandom and matches the pattern against a category folder that Library builds. It then
 * writes the first matching file's path into the portrait's slot. The tests pin down how a draw
 * becomes a number, the retry until a number matches, the fallback to the letters alone after
 * kMaxDraws draws, the unchanged slot and message when nothing can match, and the use of a woman's
 * folder and range.
 */
#include <gtest/gtest.h>

#include <set>

#include "compose/random_choice.h"
#include "support/fixtures.h"

namespace km {
namespace {

struct Library {
    // Declared before app, so the temporary directory exists by the time app is built from its
    // path.
    test::TempDir dir;
    AppFolder app{dir.path()};
    Library(std::initializer_list<const char*> files) {
        // The standard folders are made before any file is written into them. Every file is a 1 by
        // 1 opaque black image, so only the names matter to the chooser.
        test::makeAppFolders(dir.path());
        for (const char* f : files)
            test::writeSolidMmp(dir.file(f), 1, 1, makePixel(0, 0, 0, 255));
    }
};

// Each letter gets its own segment between stars ahead of the number, so faxing with z, m and 7
// gives *z*m*7*. Empty letters still leave their stars, so lianxing gives ***3*, which matches the
// same names as *3*.
TEST(RandomChoice, PatternsCarryTheFilterLetters) {
    Filters f;
    f.faxingFilter1 = "z";
    f.faxingFilter2 = "m";
    f.biziFilter1 = "p";
    EXPECT_EQ(choicePattern(Choice::faxing, f, 7), "*z*m*7*");
    EXPECT_EQ(choicePattern(Choice::lianxing, f, 3), "***3*"); // empty letters restrict nothing
    EXPECT_EQ(choicePattern(Choice::bizi, f, 12), "*p*12*");
    EXPECT_EQ(choicePattern(Choice::maozi, f, 4), "*4*");
}

TEST(RandomChoice, DrawsTheNumberAndTakesTheFirstMatch) {
    Library lib{"bizi/c01.mmp", "bizi/c12.mmp", "bizi/p03.mmp", "bizi/P12.mmp"};
    Portrait p;
    p.filters.biziFilter1 = "p";
    // n = int(0.95 x 12) + 1 = 12: "*p*12*" matches P12 (case ignored) but not c12
    test::ScriptedRandom rng{{0.95}};
    RandomChooser chooser(lib.app, p, rng);
    ASSERT_TRUE(chooser.bizi_name());
    // The slot gets the full path that app.file builds, with the name spelled as it is listed, P12
    // and not p12.
    EXPECT_EQ(p.slots.biziname, lib.app.file("bizi", "P12.mmp"));

    // n = 1 with no letter: the first name containing "1" in listing order is c01
    p.filters.biziFilter1.clear();
    // A new chooser over the same portrait overwrites the P12 already in the slot.
    test::ScriptedRandom one{{0.0}};
    RandomChooser chooser2(lib.app, p, one);
    ASSERT_TRUE(chooser2.bizi_name());
    EXPECT_EQ(p.slots.biziname, lib.app.file("bizi", "c01.mmp"));
}

TEST(RandomChoice, RetriesUntilANumberMatches) {
    Library lib{"huzi/y05.mmp"};
    Portrait p;
    // draws 1, 2, then 5 (0.45 x 10 = 4.5 -> 5)
    test::ScriptedRandom rng{{0.0, 0.1, 0.45}};
    RandomChooser chooser(lib.app, p, rng);
    ASSERT_TRUE(chooser.huzi_name());
    EXPECT_EQ(p.slots.huziname, lib.app.file("huzi", "y05.mmp"));
    // Three calls mean drawing stops at the first number that finds a file.
    EXPECT_EQ(rng.calls(), 3u);
}

TEST(RandomChoice, BoundedRetryFallsBackToTheLettersAlone) {
    // No file carries a number from 1 to 12 after "s": after the bounded draws the first file
    // with the letter is taken.
    Library lib{"bizi/c01.mmp", "bizi/s99.mmp"};
    Portrait p;
    p.filters.biziFilter1 = "s";
    test::ScriptedRandom rng{{0.0}};
    RandomChooser chooser(lib.app, p, rng);
    // The fallback to the letters alone still counts as success.
    EXPECT_TRUE(chooser.bizi_name());
    EXPECT_EQ(p.slots.biziname, lib.app.file("bizi", "s99.mmp"));
    // Exactly kMaxDraws draws are spent before the letters are used alone.
    EXPECT_EQ(rng.calls(), std::size_t(kMaxDraws));
}

TEST(RandomChoice, NoPossibleMatchKeepsTheImageAndSaysSo) {
    Library lib{"bizi/c01.mmp"};
    Portrait p;
    p.filters.biziFilter1 = "q";
    p.slots.biziname = "current";
    test::ScriptedRandom rng{{0.0}};
    RandomChooser chooser(lib.app, p, rng);
    // No name holds the letter q, so even the letters alone fail: the call returns false, the slot
    // is unchanged and lastMessage is not empty.
    EXPECT_FALSE(chooser.bizi_name());
    EXPECT_EQ(p.slots.biziname, "current");
    EXPECT_FALSE(chooser.lastMessage().empty());
}

TEST(RandomChoice, OneAttemptWithoutMatchKeepsTheImage) {
    Library lib{"erhuan/01.mmp", "erhuan/02.mmp"};
    Portrait p;
    p.slots.erhuanname = "current";
    test::ScriptedRandom rng{{0.9}}; // n = 4: no earring carries it
    RandomChooser chooser(lib.app, p, rng);
    // A one-attempt category draws once and neither retries nor falls back on a miss. int(0.9 x 4)
    // + 1 = 4 puts the earring range at 4.
    EXPECT_FALSE(chooser.erhuan_name());
    EXPECT_EQ(p.slots.erhuanname, "current"); // never the bare folder
    EXPECT_EQ(rng.calls(), 1u);
}

TEST(RandomChoice, RightEyeUsesTheWomansFolderAndRange) {
    Library lib{"yanjin/ce15.mmp", "yanjinw/ce15.mmp", "yanjin/ce299.mmp"};
    Portrait p;
    p.woman = true;
    test::ScriptedRandom rng{{0.99}}; // woman: n = 15; man: n = 300
    RandomChooser chooser(lib.app, p, rng);
    ASSERT_TRUE(chooser.yjy_name());
    // The woman's folder wins even though yanjin also holds ce15. With her range of 15, int(0.99 x
    // 15) + 1 = 15.
    EXPECT_EQ(p.slots.yjyname, lib.app.file("yanjinw", "ce15.mmp"));

    p.woman = false;
    test::ScriptedRandom man{{0.995}}; // int(0.995 x 300) + 1 = 299
    RandomChooser chooser2(lib.app, p, man);
    ASSERT_TRUE(chooser2.yjy_name());
    // ce299 lies only in yanjin and beyond the woman's range of 15, so only the man's wider range
    // reaches it.
    EXPECT_EQ(p.slots.yjyname, lib.app.file("yanjin", "ce299.mmp"));
}

// For each category one draw of 0.0 (n = 1) runs for a woman and for a man. The man's folder holds
// am01 and the woman's folder holds zw01. Only a category whose woman's folder differs sends the
// woman to zw01.
TEST(RandomChoice, AWomanDrawsEveryCategoryWithAWomansFolderFromIt) {
    struct Case {
        Choice choice;
        // Member pointer to the Slots field the category writes, read back as p.slots.*c.slot.
        std::string Slots::*slot;
        const char* folder; // where a man's draw comes from
        const char* womanFolder;
    };
    const Case cases[] = {
        {Choice::faxing, &Slots::faxingname, "faxing", "faxingw"},
        {Choice::lianxing, &Slots::lianxingname, "lianxing", "lianxingw"},
        {Choice::meimao, &Slots::meimaoxingname, "meimao", "meimaow"},
        {Choice::yjz, &Slots::yjzname, "yanjin", "yanjinw"},
        {Choice::zuixing, &Slots::zuixingname, "zuixing", "zuixingw"},
        {Choice::bizi, &Slots::biziname, "bizi", "bizi"}, // no woman's folder: the man's
    };
    for (const Case& c : cases) {
        // both folders hold a file with number 1; the woman's is named differently
        const std::string man = std::string(c.folder) + "/am01.mmp";
        const std::string woman = std::string(c.womanFolder) + "/zw01.mmp";
        Library lib{man.c_str(), woman.c_str()};
        for (bool isWoman : {true, false}) {
            Portrait p;
            p.woman = isWoman;
            test::ScriptedRandom rng{{0.0}};
            RandomChooser chooser(lib.app, p, rng);
            ASSERT_TRUE(chooser.choose(c.choice)) << c.folder;
            // For bizi both files land in one folder and both carry the number 1, so am01, the
            // first in listing order, is expected for either sex.
            const std::string want = isWoman && std::string(c.folder) != c.womanFolder
                                         ? lib.app.file(c.womanFolder, "zw01.mmp")
                                         : lib.app.file(c.folder, "am01.mmp");
            EXPECT_EQ(p.slots.*c.slot, want) << c.folder << (isWoman ? " woman" : " man");
        }
    }
}

TEST(RandomChoice, SeededGeneratorOnlyPicksMatchingFiles) {
    Library lib{"bizi/c01.mmp", "bizi/c02.mmp", "bizi/p01.mmp", "bizi/p02.mmp", "bizi/p07.mmp"};
    Portrait p;
    p.filters.biziFilter1 = "p";
    SeededRandom rng(42);
    RandomChooser chooser(lib.app, p, rng);
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(chooser.bizi_name());
        // Only the part after the last slash is kept, so names are compared and not full paths.
        seen.insert(p.slots.biziname.substr(p.slots.biziname.rfind('/') + 1));
    }
    // Over 50 seeded draws every pick carries the p letter, and each p file turns up at least
    // once.
    EXPECT_EQ(seen, (std::set<std::string>{"p01.mmp", "p02.mmp", "p07.mmp"}));
}

} // namespace
} // namespace km
