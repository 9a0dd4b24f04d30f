// From a witness description to random faces: conditions chosen against the real portrait
// machinery steer every later random face.
#include <gtest/gtest.h>

#include "compose/studio.h"
#include "compose/conditions.h"
#include "compose/studio_actions.h"
#include "platform/dirlist.h"
#include "support/fixtures.h"

namespace km {
namespace {

struct Witness {
    test::TempDir dir;
    std::unique_ptr<Studio> studio;
    std::unique_ptr<StudioActions> actions;
    std::unique_ptr<Conditions> conditions;
    Witness() {
        test::makeAppFolders(dir.path());
        // Two of each letter combination the test asks for, and some that it must avoid.
        for (const char* f :
             {"faxing/ze01.mmp",   "faxing/ze02.mmp",   "faxing/on01.mmp",   "faxing/on02.mmp",
              "lianxing/oe01.mmp", "lianxing/on02.mmp", "lianxing/fn01.mmp", "lianxing/fe02.mmp",
              "meimao/sn01.mmp",   "meimao/yn02.mmp",   "yanjin/ce01.mmp",   "yanjin/cn02.mmp",
              "yanjin/sn01.mmp",   "yanjin/se02.mmp",   "bizi/c01.mmp",      "bizi/c02.mmp",
              "bizi/b01.mmp",      "bizi/b02.mmp",      "huzi/000.mmp",      "huzi/y01.mmp",
              "huzi/l02.mmp",      "zuixing/ce01.mmp",  "zuixing/hn02.mmp",  "fuzhuang/m01.mmp",
              "fuzhuang/w002.mmp", "ziyuan/000.mmp"})
            test::writeSolidMmp(dir.file(f), 4, 4, makePixel(60, 60, 60, 255));
        test::writeFileBytes(dir.file("ziyuan/qelvix.ini"),
                             "[hx]\r\nfaxingname=ze01.mmp\r\nlianxingname=oe01.mmp\r\n"
                             "biziname=c01.mmp\r\nhuziname=y01.mmp\r\nfuzhuangname=m01.mmp\r\n");
        studio = std::make_unique<Studio>(AppFolder(dir.path()), std::make_unique<SeededRandom>(5));
        actions = std::make_unique<StudioActions>(*studio);
        conditions = std::make_unique<Conditions>(studio->app(), studio->portrait(), *actions);
    }
    std::string name(const std::string& path) const { return fileNamePart(path); }
};

TEST(ConditionsRandomFaces, DescriptionSteersEveryRandomFace) {
    Witness w;
    ASSERT_TRUE(w.conditions->choose(ConditionGroup::Optjiben2, 2));    // "老年"
    ASSERT_TRUE(w.conditions->choose(ConditionGroup::Optlianxing2, 1)); // "方脸型" f
    ASSERT_TRUE(w.conditions->choose(ConditionGroup::Optyj2, 3));       // "三角眼" s
    ASSERT_TRUE(w.conditions->choose(ConditionGroup::Optbizi2, 1));     // "扁鼻子" b
    ASSERT_TRUE(w.conditions->choose(ConditionGroup::Opthuzi1, 1));     // "无"
    const int snapshots = w.studio->history().position();
    EXPECT_EQ(snapshots, 5); // each of these options takes one
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(w.studio->randomFace());
        const Slots& s = w.studio->portrait().slots;
        EXPECT_EQ(w.name(s.faxingname).substr(0, 1), "o"); // old: the bald and white hair
        EXPECT_EQ(w.name(s.lianxingname), "fn01.mmp");     // square face, old
        EXPECT_EQ(w.name(s.yjzname).substr(0, 2), "sn");   // triangular eyes, old
        EXPECT_EQ(s.yjyname, s.yjzname);
        EXPECT_EQ(w.name(s.biziname).substr(0, 1), "b");
        EXPECT_EQ(w.name(s.huziname), "000.mmp"); // kept beard-less
    }
    EXPECT_EQ(w.studio->history().position(), snapshots + 25);
}

TEST(ConditionsRandomFaces, WomanKeepsTheBeardlessImageAndHerClothing) {
    Witness w;
    ASSERT_TRUE(w.conditions->choose(ConditionGroup::Optjiben1, 1));
    for (int i = 0; i < 10; ++i) {
        w.studio->randomFace();
        EXPECT_EQ(w.name(w.studio->portrait().slots.huziname), "000.mmp");
        EXPECT_EQ(w.name(w.studio->portrait().slots.fuzhuangname), "w002.mmp");
    }
    // "有" lets the next random faces draw a beard again.
    ASSERT_TRUE(w.conditions->choose(ConditionGroup::Opthuzi1, 0));
    bool bearded = false;
    for (int i = 0; i < 10 && !bearded; ++i) {
        w.studio->randomFace();
        bearded = w.name(w.studio->portrait().slots.huziname) != "000.mmp";
    }
    EXPECT_TRUE(bearded);
}

} // namespace
} // namespace km
