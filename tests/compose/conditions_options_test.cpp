/*
 * Tests the conditions window. Each ConditionGroup is a set of options. Choosing one writes filter
 * letters, size adjustments, sex or beard settings into the Portrait, and asks RecordingActions
 * for redraws, recomposition, template loading or snapshots, which it logs as strings. The tests
 * check the group table, the letters stored per option, and the rules tying groups together: hair
 * type against length, eyebrow density against shape, beard presence against beard shape. They
 * also cover the size presets, age and sex, clearAll, and the selection shown by a newly built
 * window. Each case builds a fresh Window, so no choice carries over.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "compose/browser_fakes.h"
#include "compose/conditions.h"
#include "support/fixtures.h"

namespace km {
namespace {

using G = ConditionGroup;
using Calls = std::vector<std::string>;

// Members are declared in dependency order: the folder, the AppFolder on it, the portrait, the
// call log, actions writing into p and log, and the Conditions using all of them. The constructor
// writes the huzi/000.mmp image, one beard file and two clothing files, which the beard and sex
// options look up.
struct Window {
    test::TempDir dir;
    AppFolder app{dir.path()};
    Portrait p;
    Calls log;
    test::RecordingActions actions{p, log};
    Conditions c{app, p, actions};
    Window() {
        test::makeAppFolders(dir.path());
        test::writeSolidMmp(app.file("huzi", "000.mmp"), 2, 2, 0);
        test::writeSolidMmp(app.file("huzi", "y01.mmp"), 2, 2, 0);
        test::writeSolidMmp(app.file("fuzhuang", "w002.mmp"), 2, 2, 0);
        test::writeSolidMmp(app.file("fuzhuang", "w001.mmp"), 2, 2, 0);
    }
};

// Groups are indexed by their id, two per tab. A group with letters has exactly one letter per
// caption.
TEST(Conditions, GroupsCaptionsAndLetters) {
    const auto& groups = conditionGroups();
    ASSERT_EQ(groups.size(), std::size_t(kConditionGroups));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(int(groups[i].id), int(i));
        EXPECT_EQ(groups[i].tab, int(i / 2)); // two groups per tab
        if (!groups[i].letters.empty())
            EXPECT_EQ(groups[i].letters.size(), groups[i].captions.size()) << groups[i].name;
    }
    EXPECT_EQ(conditionTabs()[7], "胡须");
    EXPECT_EQ(conditionGroup(G::Optbizi2).captions[3], "朝天鼻 ");
    EXPECT_EQ(conditionGroup(G::Optzuixing2).captions[7], "凹嘴或抿嘴");
    EXPECT_EQ(conditionGroup(G::Opthuzi2).frame, "具体形状");
}

// Every letter option: the letter stored, the re-draw asked for, and nothing else.
TEST(Conditions, LetterOptionsStoreTheirLetterAndRedraw) {
    struct Case {
        G group;
        std::string Filters::*letter;
        const char* redraw;
    };
    // Each letter group and the Filters member it writes. Optfaxing1 is the only one here mapped
    // to a second letter.
    const Case cases[] = {
        {G::Optfaxing2, &Filters::faxingFilter1, "redraw faxing"},
        {G::Optfaxing1, &Filters::faxingFilter2, "redraw faxing"},
        {G::Optlianxing2, &Filters::lianxingFilter1, "redraw lianxing"},
        {G::Optmeimao2, &Filters::meimaoFilter1, "redraw meimao"},
        {G::Optyj2, &Filters::yjFilter1, "redraw yj"},
        {G::Optbizi2, &Filters::biziFilter1, "redraw bizi"},
        {G::Optzuixing2, &Filters::zuixingFilter1, "redraw zuixing"},
        {G::Opthuzi2, &Filters::huziFilter1, "redraw huzi"},
    };
    for (const Case& c : cases) {
        const ConditionGroupSpec& def = conditionGroup(c.group);
        // Every option index of the group is tried in a fresh Window. It must store exactly
        // def.letters[i], log one redraw, show itself as selected, and touch neither the slots nor
        // any keep flag.
        for (int i = 0; i < int(def.captions.size()); ++i) {
            SCOPED_TRACE(std::string(def.name) + " " + std::to_string(i));
            Window w;
            const Slots before = w.p.slots;
            ASSERT_TRUE(w.c.choose(c.group, i));
            EXPECT_EQ(w.p.filters.*c.letter, std::string(1, def.letters[std::size_t(i)]));
            EXPECT_EQ(w.log, Calls{c.redraw});
            EXPECT_EQ(w.c.selected(c.group), i);
            EXPECT_EQ(w.p.slots, before);
            EXPECT_EQ(w.p.keep, (std::array<bool, kKeepFlags>{}));
        }
    }
}

// Letters are case sensitive, and two options may share one: Optbizi2 indices 0 and 3 both give p.
TEST(Conditions, LetterSpotChecks) {
    struct Case {
        G group;
        int index;
        const char* letter;
    };
    for (Case c : {Case{G::Optfaxing2, 4, "L"},
                   {G::Optfaxing2, 8, "o"},
                   {G::Optlianxing2, 5, "S"},
                   {G::Optlianxing2, 7, "V"},
                   {G::Optyj2, 1, "P"},
                   {G::Optyj2, 10, "J"},
                   {G::Optbizi2, 0, "p"},
                   {G::Optbizi2, 3, "p"},
                   {G::Optbizi2, 6, "K"},
                   {G::Optzuixing2, 3, "P"},
                   {G::Opthuzi2, 3, "r"},
                   {G::Optmeimao2, 2, "s"}})
        EXPECT_EQ(std::string(1, conditionGroup(c.group).letters[std::size_t(c.index)]), c.letter)
            << conditionGroup(c.group).name << " " << c.index;
}

// Choosing a length empties the type letter and deselects the type, and choosing a type does the
// reverse. Length 2 sets n; then type 1 sets c and empties the length; then length 0 sets e and
// empties the type.
TEST(Conditions, HairTypeAndLengthNeverRestrictTogether) {
    Window w;
    w.c.choose(G::Optfaxing1, 2); // "长发"
    EXPECT_EQ(w.p.filters.faxingFilter2, "n");
    w.c.choose(G::Optfaxing2, 1); // "寸头"
    EXPECT_EQ(w.p.filters.faxingFilter1, "c");
    EXPECT_EQ(w.p.filters.faxingFilter2, "");
    EXPECT_EQ(w.c.selected(G::Optfaxing1), -1);
    w.c.choose(G::Optfaxing1, 0);
    EXPECT_EQ(w.p.filters.faxingFilter1, "");
    EXPECT_EQ(w.p.filters.faxingFilter2, "e");
    EXPECT_EQ(w.c.selected(G::Optfaxing2), -1);
}

// The density at index 2 empties the shape letter, stores e and disables the shape group. Choosing
// in a disabled group returns true but logs nothing and changes no letter. Density 0 enables
// shapes again and stores n. Then shape 0 stores y and empties the density.
TEST(Conditions, LightEyebrowsDisableShapesUntilThickOrNormal) {
    Window w;
    w.c.choose(G::Optmeimao2, 3); // "弯眉"
    w.c.choose(G::Optmeimao1, 2); // "浅淡眉"
    EXPECT_EQ(w.p.filters.meimaoFilter1, "");
    EXPECT_EQ(w.p.filters.meimaoFilter2, "e");
    EXPECT_EQ(w.c.selected(G::Optmeimao2), -1);
    EXPECT_FALSE(w.c.enabled(G::Optmeimao2));
    w.log.clear();
    EXPECT_TRUE(w.c.choose(G::Optmeimao2, 0)); // disabled: nothing happens
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(w.p.filters.meimaoFilter1, "");
    w.c.choose(G::Optmeimao1, 0); // "浓眉"
    EXPECT_TRUE(w.c.enabled(G::Optmeimao2));
    EXPECT_EQ(w.p.filters.meimaoFilter2, "n");
    w.c.choose(G::Optmeimao2, 0); // a shape after a density empties the density
    EXPECT_EQ(w.p.filters.meimaoFilter1, "y");
    EXPECT_EQ(w.p.filters.meimaoFilter2, "");
    EXPECT_EQ(w.c.selected(G::Optmeimao1), -1);
    EXPECT_EQ(w.log, (Calls{"redraw meimao", "redraw meimao"}));
}

// Size options: the assignments (overwriting slider values), a recomposition, no snapshot.
TEST(Conditions, SizeOptionsAssignAdjustments) {
    using F = std::int16_t Slots::*;
    struct Case {
        G group;
        int index;
        std::vector<std::pair<F, int>> values;
    };
    // The face preset writes five fields, including hair size and clothing width.
    const std::vector<F> face{&Slots::lianxingheight, &Slots::lianxingWidth, &Slots::faxingWidth,
                              &Slots::faxingheight, &Slots::fuzhuangWidth};
    const std::vector<F> eyes{&Slots::yjWidthz, &Slots::yjWidthy, &Slots::yjheightz,
                              &Slots::yjheighty};
    // Pairs fields and values by position, so v needs at least as many entries as fields.
    auto with = [](const std::vector<F>& fields, std::vector<int> v) {
        std::vector<std::pair<F, int>> out;
        for (std::size_t i = 0; i < fields.size(); ++i)
            out.push_back({fields[i], v[i]});
        return out;
    };
    // Index 1 writes zeros, and indices 0 and 2 are opposite in sign for every field. In the face
    // preset, hair height moves against the others: -5 alongside 30, and 5 alongside -20.
    const Case cases[] = {
        {G::Optlianxing1, 0, with(face, {30, 20, 20, -5, 10})},
        {G::Optlianxing1, 1, with(face, {0, 0, 0, 0, 0})},
        {G::Optlianxing1, 2, with(face, {-20, -15, -15, 5, -9})},
        {G::Optyj1, 0, with(eyes, {10, 10, 5, 5})},
        {G::Optyj1, 1, with(eyes, {0, 0, 0, 0})},
        {G::Optyj1, 2, with(eyes, {-10, -10, -5, -5})},
        {G::Optbizi1, 0, with({&Slots::biziWidth, &Slots::biziheight}, {10, 10})},
        {G::Optbizi1, 1, with({&Slots::biziWidth, &Slots::biziheight}, {0, 0})},
        {G::Optbizi1, 2, with({&Slots::biziWidth, &Slots::biziheight}, {-10, -10})},
        {G::Optzuixing1, 0, with({&Slots::zuixingWidth, &Slots::zuixingheight}, {10, 5})},
        {G::Optzuixing1, 1, with({&Slots::zuixingWidth, &Slots::zuixingheight}, {0, 0})},
        {G::Optzuixing1, 2, with({&Slots::zuixingWidth, &Slots::zuixingheight}, {-10, -5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(conditionGroup(c.group).name) + " " + std::to_string(c.index));
        Window w;
        Slots expected;
        for (auto [f, v] : c.values) {
            w.p.slots.*f = 7; // a slider setting the option overwrites
            expected.*f = std::int16_t(v);
        }
        // bizitop is outside every preset, so its 3 must survive. Comparing whole Slots catches
        // any other field written by mistake.
        w.p.slots.bizitop = 3;
        expected.bizitop = 3;
        ASSERT_TRUE(w.c.choose(c.group, c.index));
        EXPECT_EQ(w.p.slots, expected);
        // A size choice logs a single recompose and no snapshot.
        EXPECT_EQ(w.log, Calls{"recompose"});
    }
}

// The mouth size deselects the shape on screen, but the letter h stored by shape 1 stays.
TEST(Conditions, MouthSizeDeselectsTheShapeButKeepsItsLetter) {
    Window w;
    w.c.choose(G::Optzuixing2, 1);
    w.c.choose(G::Optzuixing1, 0);
    EXPECT_EQ(w.c.selected(G::Optzuixing2), -1);
    EXPECT_EQ(w.c.selected(G::Optzuixing1), 0);
    EXPECT_EQ(w.p.filters.zuixingFilter1, "h");
}

// Age stores e, m or n as the second letter for lianxing, yj and zuixing. Index 2 also writes o as
// hair's first letter; the other indices empty the c set just before.
TEST(Conditions, AgeSetsFourLettersRecomposesAtRandomAndSnapshots) {
    struct Case {
        int index;
        const char* hair;
        const char* age;
    };
    for (Case c : {Case{0, "", "e"}, {1, "", "m"}, {2, "o", "n"}}) {
        Window w;
        w.c.choose(G::Optfaxing2, 1);
        w.log.clear();
        ASSERT_TRUE(w.c.choose(G::Optjiben2, c.index));
        EXPECT_EQ(w.p.filters.faxingFilter1, c.hair);
        EXPECT_EQ(w.p.filters.lianxingFilter2, c.age);
        EXPECT_EQ(w.p.filters.yjFilter2, c.age);
        EXPECT_EQ(w.p.filters.zuixingFilter2, c.age);
        // Age asks for a random recomposition and then a snapshot.
        EXPECT_EQ(w.log, (Calls{"random", "snapshot"}));
        EXPECT_EQ(w.c.selected(G::Optfaxing2), 1); // stays selected on screen
    }
}

// Option 1 of Opthuzi1 fixes the beard to huzi/000.mmp, sets keep[5] and disables the shape group.
// Option 0 clears keep[5] and the shape letter, but 000.mmp stays in the slot.
TEST(Conditions, BeardPresentOrNot) {
    Window w;
    w.c.choose(G::Opthuzi2, 0);
    w.p.slots.huziname = "old";
    w.log.clear();
    ASSERT_TRUE(w.c.choose(G::Opthuzi1, 1)); // "无"
    EXPECT_EQ(w.p.slots.huziname, w.app.file("huzi", "000.mmp"));
    EXPECT_TRUE(w.p.keep[5]);
    EXPECT_FALSE(w.c.enabled(G::Opthuzi2));
    EXPECT_EQ(w.p.filters.huziFilter1, "y"); // only "有" clears the letter
    EXPECT_EQ(w.log, (Calls{"recompose", "snapshot"}));

    w.log.clear();
    ASSERT_TRUE(w.c.choose(G::Opthuzi1, 0)); // "有" draws no beard at once
    EXPECT_EQ(w.p.slots.huziname, w.app.file("huzi", "000.mmp"));
    EXPECT_FALSE(w.p.keep[5]);
    EXPECT_TRUE(w.c.enabled(G::Opthuzi2));
    EXPECT_EQ(w.p.filters.huziFilter1, "");
    EXPECT_EQ(w.log, (Calls{"recompose", "snapshot"}));
}

// With 000.mmp missing, the choice returns a failed Status whose message names the file. The slot
// keeps its name, keep[5] is still set, and the recompose and snapshot are still logged.
TEST(Conditions, MissingBeardlessImageKeepsTheBeardAndSaysSo) {
    Window w;
    std::filesystem::remove(w.app.file("huzi", "000.mmp"));
    w.p.slots.huziname = "current";
    Status st = w.c.choose(G::Opthuzi1, 1);
    EXPECT_FALSE(st);
    EXPECT_NE(st.message.find("000."), std::string::npos);
    EXPECT_EQ(w.p.slots.huziname, "current");
    EXPECT_TRUE(w.p.keep[5]);
    EXPECT_EQ(w.log, (Calls{"recompose", "snapshot"}));
}

// Sex first loads the template through actions, then applies the sex, then randomizes and
// snapshots. Woman fixes the beard to 000.mmp with keep[5], sets clothing to w002.mmp, clears
// keep[0] and leaves keep[4]. Man clears keep[5] and the beard letter and keeps the template's
// beard and clothing.
TEST(Conditions, SexLoadsTheInitialTemplateThenAppliesTheSex) {
    Window w;
    w.actions.template_.huziname = "template-beard";
    w.actions.template_.fuzhuangname = "template-clothes";
    w.actions.template_.biziname = "template-nose";
    w.p.keep[0] = true;
    w.p.keep[4] = true;
    ASSERT_TRUE(w.c.choose(G::Optjiben1, 1)); // "女"
    EXPECT_TRUE(w.p.woman);
    EXPECT_FALSE(w.p.keep[0]);
    EXPECT_TRUE(w.p.keep[4]);
    EXPECT_TRUE(w.p.keep[5]);
    EXPECT_EQ(w.p.slots.huziname, w.app.file("huzi", "000.mmp"));
    EXPECT_EQ(w.p.slots.fuzhuangname, w.app.file("fuzhuang", "w002.mmp"));
    EXPECT_EQ(w.p.slots.biziname, "template-nose");
    EXPECT_FALSE(w.c.enabled(G::Opthuzi2));
    EXPECT_EQ(w.log, (Calls{"template", "random", "snapshot"}));

    w.log.clear();
    w.p.filters.huziFilter1 = "b";
    ASSERT_TRUE(w.c.choose(G::Optjiben1, 0)); // "男"
    EXPECT_FALSE(w.p.woman);
    EXPECT_FALSE(w.p.keep[5]);
    EXPECT_TRUE(w.c.enabled(G::Opthuzi2));
    EXPECT_EQ(w.p.filters.huziFilter1, "");
    EXPECT_EQ(w.p.slots.huziname, "template-beard");
    EXPECT_EQ(w.p.slots.fuzhuangname, "template-clothes");
    EXPECT_EQ(w.log, (Calls{"template", "random", "snapshot"}));
}

// Called directly, makeWoman leaves the same woman portrait as the sex option: keep[5], the
// 000.mmp beard and the w002.mmp clothing.
TEST(Conditions, MakeWomanLeavesThePortraitAsTheSexOptionDoes) {
    Window w;
    ASSERT_TRUE(makeWoman(w.app, w.p));
    EXPECT_TRUE(w.p.woman);
    EXPECT_TRUE(w.p.keep[5]);
    EXPECT_EQ(w.p.slots.huziname, w.app.file("huzi", "000.mmp"));
    EXPECT_EQ(w.p.slots.fuzhuangname, w.app.file("fuzhuang", "w002.mmp"));

    // a library without the woman's clothing: the beard is still fixed, the failure names it
    std::filesystem::remove(w.app.file("fuzhuang", "w002.mmp"));
    Portrait p;
    p.slots.fuzhuangname = "current";
    const Status st = makeWoman(w.app, p);
    EXPECT_FALSE(st);
    EXPECT_NE(st.message.find("w002."), std::string::npos);
    EXPECT_EQ(p.slots.fuzhuangname, "current");
    EXPECT_EQ(p.slots.huziname, w.app.file("huzi", "000.mmp"));
}

// clearAll empties every letter except the glasses and clothing ones, and zeroes the face and nose
// preset fields. It keeps bizileft, the keep flags, the sex and its selection, and the disabled
// groups. It logs one recompose.
TEST(Conditions, ClearAllKeepsSexFlagsAndImages) {
    Window w;
    w.c.choose(G::Optjiben1, 1);
    w.c.choose(G::Optjiben2, 2);
    w.c.choose(G::Optlianxing1, 0);
    w.c.choose(G::Optmeimao1, 2);
    w.c.choose(G::Optyj2, 3);
    w.c.choose(G::Optbizi1, 2);
    w.p.filters.yanjingFilter1 = "m";
    w.p.filters.fuzhuangFilter1 = "w";
    w.p.slots.bizileft = 4; // a slider offset, not a condition
    const Slots images = w.p.slots;
    const auto keep = w.p.keep;
    w.log.clear();
    w.c.clearAll();
    EXPECT_EQ(w.log, Calls{"recompose"});
    Filters expected;
    expected.yanjingFilter1 = "m";
    expected.fuzhuangFilter1 = "w";
    EXPECT_EQ(w.p.filters, expected);
    Slots zeroed = images;
    zeroed.lianxingheight = zeroed.lianxingWidth = zeroed.faxingWidth = zeroed.faxingheight = 0;
    zeroed.fuzhuangWidth = zeroed.biziWidth = zeroed.biziheight = 0;
    EXPECT_EQ(w.p.slots, zeroed);
    EXPECT_EQ(w.p.keep, keep);
    EXPECT_TRUE(w.p.woman);
    EXPECT_EQ(w.c.selected(G::Optjiben1), 1);
    // Every group except Optjiben1, which is group 0, shows no selection.
    for (int g = 1; g < kConditionGroups; ++g)
        EXPECT_EQ(w.c.selected(ConditionGroup(g)), -1) << g;
    EXPECT_FALSE(w.c.enabled(G::Optmeimao2)); // disabled options stay disabled
    EXPECT_FALSE(w.c.enabled(G::Opthuzi2));
}

// Selection is held by the Conditions object. A new one on the same portrait shows -1 while the
// letter y stays in the Filters, and Opthuzi2 is enabled because no beard choice was made.
TEST(Conditions, ANewWindowShowsNothingSelectedButConditionsStay) {
    Window w;
    w.c.choose(G::Optbizi2, 4);
    Conditions reopened(w.app, w.p, w.actions);
    EXPECT_EQ(reopened.selected(G::Optbizi2), -1);
    EXPECT_TRUE(reopened.enabled(G::Opthuzi2));
    EXPECT_EQ(w.p.filters.biziFilter1, "y");
}

} // namespace
} // namespace km
