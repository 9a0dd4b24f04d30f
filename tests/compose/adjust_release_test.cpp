/*
 * Checks the slider arithmetic of the adjust module. releaseSlider writes a slider's value into
 * the Slots fields of the category in tkCategory. sliderPositions reads those fields back as four
 * slider values, ordered width, height, horizontal and vertical. sliderShownValue limits a value
 * to what a slider can show, and the two reset functions clear fields. Each category maps the
 * sliders to its own fields with its own scale: doubled, negated, shared with the hair, snapped,
 * or ignored. Whole Slots values are compared, so a stray write to any field fails the test.
 */
#include <gtest/gtest.h>

#include "compose/adjust.h"

namespace km {
namespace {

using S = SliderRole;
using F = std::int16_t Slots::*;

// One field a release should write, with the value expected in it afterwards.
struct Field {
    F field;
    int value;
};

// A release changes exactly the listed fields, starting from a portrait whose adjustments are
// all 1 (so a field that should stay is caught).
TEST(SliderRelease, AssignsFieldsPerCategory) {
    struct Case {
        Category c;
        S slider;
        int v;
        std::vector<Field> changed;
    };
    // Hair width and height are doubled, and height also moves the top by -3 per step (4 gives
    // -12). Horizontal is halved with halves rounded to even. Vertical is negated and doubled.
    // Face width widens the hair too, and face height moves the hair's height the opposite way.
    // Clothing width stops at -10 from below, and vertical stops at 10 from above.
    const Case cases[] = {
        {Category::Hair, S::Width, 5, {{&Slots::faxingWidth, 10}}},
        {Category::Hair, S::Height, 4, {{&Slots::faxingheight, 8}, {&Slots::faxingtop, -12}}},
        {Category::Hair, S::Horizontal, 3, {{&Slots::faxingleft, 2}}},   // R(1.5) = 2
        {Category::Hair, S::Horizontal, 5, {{&Slots::faxingleft, 2}}},   // R(2.5) = 2
        {Category::Hair, S::Horizontal, -3, {{&Slots::faxingleft, -2}}}, // R(-1.5) = -2
        {Category::Hair, S::Vertical, 4, {{&Slots::faxingtop, -8}}},
        {Category::Face, S::Width, 5, {{&Slots::lianxingWidth, 10}, {&Slots::faxingWidth, 10}}},
        {Category::Face, S::Height, 3, {{&Slots::lianxingheight, 6}, {&Slots::faxingheight, -2}}},
        {Category::Face, S::Height, -5, {{&Slots::lianxingheight, -10}, {&Slots::faxingheight, 2}}},
        {Category::Face, S::Horizontal, 9, {}},
        {Category::Face, S::Vertical, 9, {}},
        {Category::Nose, S::Width, 5, {{&Slots::biziWidth, 5}}},
        {Category::Nose, S::Height, -4, {{&Slots::biziheight, -4}}},
        {Category::Nose, S::Horizontal, 7, {{&Slots::bizileft, 7}}},
        {Category::Nose, S::Vertical, 3, {{&Slots::bizitop, -3}}},
        {Category::Beard, S::Vertical, -2, {{&Slots::huzitop, 2}}},
        {Category::Beard, S::Width, 6, {{&Slots::huziWidth, 6}}},
        {Category::Mouth, S::Height, 2, {{&Slots::zuixingheight, 2}}},
        {Category::Mouth, S::Vertical, 6, {{&Slots::zuixingtop, -6}}},
        {Category::Hat, S::Width, 8, {{&Slots::maoziWidth, 16}}},
        {Category::Hat, S::Height, 8, {{&Slots::maoziheight, 8}}},
        {Category::Hat, S::Horizontal, 8, {{&Slots::maozileft, 8}}},
        {Category::Hat, S::Vertical, 8, {{&Slots::maozitop, -8}}},
        {Category::Glasses, S::Width, 4, {{&Slots::yanjingWidth, 4}}},
        {Category::Glasses, S::Height, 4, {{&Slots::yanjingheight, 4}}},
        {Category::Glasses, S::Horizontal, 4, {{&Slots::yanjingleft, 8}}},
        {Category::Glasses, S::Vertical, 4, {{&Slots::yanjingtop, -8}}},
        {Category::Earrings, S::Width, 3, {{&Slots::erhuanWidth, 3}}},
        {Category::Earrings, S::Height, 3, {}},
        {Category::Earrings, S::Horizontal, 3, {{&Slots::erhuanleft, 3}}},
        {Category::Earrings, S::Vertical, 3, {{&Slots::erhuantop, 3}}},
        {Category::Necklace, S::Width, 3, {{&Slots::xianglianWidth, 3}}},
        {Category::Necklace, S::Height, 3, {}},
        {Category::Necklace, S::Horizontal, 3, {}},
        {Category::Necklace, S::Vertical, 3, {{&Slots::xiangliantop, -3}}},
        {Category::Clothing, S::Width, -12, {{&Slots::fuzhuangWidth, -10}}},
        {Category::Clothing, S::Width, 12, {{&Slots::fuzhuangWidth, 12}}},
        {Category::Clothing, S::Vertical, 13, {{&Slots::fuzhuangtop, 10}}},
        {Category::Clothing, S::Vertical, -13, {{&Slots::fuzhuangtop, -13}}},
        {Category::Clothing, S::Height, 5, {}},
        {Category::None, S::Width, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.c)) + " slider " + std::to_string(int(c.slider)) + " v " +
                     std::to_string(c.v));
        Portrait p;
        p.tkCategory = std::uint8_t(c.c);
        // Only the fields listed here start at 1; the rest stay 0 in both p and expected. A width
        // of 5 giving 10 rather than 11 shows that a release assigns the field instead of adding
        // to it.
        Slots ones;
        for (F f : {&Slots::faxingWidth,   &Slots::faxingheight,   &Slots::faxingleft,
                    &Slots::faxingtop,     &Slots::lianxingWidth,  &Slots::lianxingheight,
                    &Slots::biziWidth,     &Slots::biziheight,     &Slots::bizileft,
                    &Slots::bizitop,       &Slots::huziWidth,      &Slots::huzitop,
                    &Slots::zuixingheight, &Slots::zuixingtop,     &Slots::maoziWidth,
                    &Slots::maoziheight,   &Slots::maozileft,      &Slots::maozitop,
                    &Slots::yanjingWidth,  &Slots::yanjingheight,  &Slots::yanjingleft,
                    &Slots::yanjingtop,    &Slots::erhuanWidth,    &Slots::erhuanleft,
                    &Slots::erhuantop,     &Slots::xianglianWidth, &Slots::xiangliantop,
                    &Slots::fuzhuangWidth, &Slots::fuzhuangtop})
            ones.*f = 1;
        p.slots = ones;
        Slots expected = ones;
        for (const Field& f : c.changed)
            expected.*f.field = std::int16_t(f.value);
        // The returned slider position is ignored here; the next test checks it.
        releaseSlider(p, c.slider, c.v);
        EXPECT_EQ(p.slots, expected);
    }
}

// For clothing, the return value is the snapped position the slider should jump to (-12 becomes
// -10, 13 becomes 10). Values that are not snapped, and other categories such as the nose, come
// back unchanged.
TEST(SliderRelease, ClothingSnapsTheSliderOthersKeepTheValue) {
    Portrait p;
    p.tkCategory = std::uint8_t(Category::Clothing);
    EXPECT_EQ(releaseSlider(p, S::Width, -12), -10);
    EXPECT_EQ(releaseSlider(p, S::Width, 15), 15);
    EXPECT_EQ(releaseSlider(p, S::Vertical, 13), 10);
    EXPECT_EQ(releaseSlider(p, S::Vertical, -15), -15);
    p.tkCategory = std::uint8_t(Category::Nose);
    EXPECT_EQ(releaseSlider(p, S::Width, -12), -12);
}

// Eyes and eyebrows: both sides, the left one, or the right one.
TEST(SliderRelease, PairedFeaturesFollowTheSideFlags) {
    struct Case {
        bool both, left;
        int z, y;
    };
    const Case cases[] = {
        {true, false, 5, 5}, {true, true, 5, 5}, {false, true, 5, 0}, {false, false, 0, 5}};
    // The z fields follow the left flag, the y fields follow the right, and both overrides left.
    // For example, {false, true} puts 5 in every z field and leaves the y fields at 0, while
    // {false, false} fills only y.
    for (const Case& c : cases) {
        Portrait p;
        p.mmBoth = p.yjBoth = c.both;
        p.mmLeft = p.yjLeft = c.left;
        p.tkCategory = std::uint8_t(Category::Eyebrows);
        releaseSlider(p, S::Width, 5);
        releaseSlider(p, S::Height, 5);
        releaseSlider(p, S::Horizontal, 5);
        releaseSlider(p, S::Vertical, 5);
        p.tkCategory = std::uint8_t(Category::Eyes);
        releaseSlider(p, S::Width, 5);
        releaseSlider(p, S::Height, 5);
        releaseSlider(p, S::Horizontal, 5);
        releaseSlider(p, S::Vertical, 5);
        const Slots& s = p.slots;
        for (int v : {s.mmWidthz, s.mmheightz, s.mmleftz, s.mmtopz, s.yjWidthz, s.yjheightz,
                      s.yjleftz, s.yjtopz})
            EXPECT_EQ(v, c.z);
        for (int v : {s.mmWidthy, s.mmheighty, s.mmlefty, s.mmtopy, s.yjWidthy, s.yjheighty,
                      s.yjlefty, s.yjtopy})
            EXPECT_EQ(v, c.y);
    }
}

// Doubled fields are halved with halves rounded to even (lianxingWidth -7 gives -4), and nose top
// is read as stored. Eyebrows and eyes read the z side, so mmWidthy and yjWidthy at 9 never
// appear. Hat width and glasses position come back unhalved (16 and 20). Slider roles a category
// does not use read as 0.
TEST(SliderPositions, ReadBackFromTheFields) {
    Slots s;
    s.faxingWidth = 10;
    s.faxingheight = 5;   // R(2.5) = 2
    s.faxingleft = 3;     // R(1.5) = 2
    s.faxingtop = -12;    // R(4) = 4
    s.lianxingWidth = -7; // R(-3.5) = -4
    s.lianxingheight = 6;
    s.mmWidthz = 1, s.mmheightz = 2, s.mmleftz = 3, s.mmtopz = 4, s.mmWidthy = 9;
    s.yjWidthz = -1, s.yjheightz = -2, s.yjleftz = -3, s.yjtopz = -4, s.yjWidthy = 9;
    s.biziWidth = 5, s.biziheight = 6, s.bizileft = 7, s.bizitop = -3;
    s.huziWidth = 1, s.huziheight = 2, s.huzileft = 3, s.huzitop = 4;
    s.zuixingWidth = 2, s.zuixingheight = 3, s.zuixingleft = 4, s.zuixingtop = 5;
    s.maoziWidth = 16, s.maoziheight = 1, s.maozileft = 2, s.maozitop = 3;
    s.yanjingWidth = 1, s.yanjingheight = 2, s.yanjingleft = 20, s.yanjingtop = -20;
    s.erhuanWidth = 4, s.erhuanleft = 5, s.erhuantop = 6;
    s.xianglianWidth = 7, s.xiangliantop = 8;
    s.fuzhuangWidth = -10, s.fuzhuangtop = 10;
    const std::pair<Category, SliderValues> cases[] = {
        {Category::Hair, {5, 2, 2, 4}},       {Category::Face, {-4, 3, 0, 0}},
        {Category::Eyebrows, {1, 2, 3, 4}},   {Category::Eyes, {-1, -2, -3, -4}},
        {Category::Nose, {5, 6, 7, -3}},      {Category::Beard, {1, 2, 3, 4}},
        {Category::Mouth, {2, 3, 4, 5}},      {Category::Hat, {16, 1, 2, 3}},
        {Category::Glasses, {1, 2, 20, -20}}, {Category::Earrings, {4, 0, 5, 6}},
        {Category::Necklace, {7, 0, 0, 8}},   {Category::Clothing, {-10, 0, 0, 10}},
        {Category::None, {0, 0, 0, 0}},
    };
    for (const auto& [c, values] : cases) {
        SCOPED_TRACE(int(c));
        EXPECT_EQ(sliderPositions(s, c), values);
    }
}

TEST(SliderPositions, NoseVerticalRoundTripFlipsTheSign) {
    // Released at 3 the nose moves up; the button then positions the slider at -3, and a
    // release there moves it down by 3.
    Portrait p;
    p.tkCategory = std::uint8_t(Category::Nose);
    releaseSlider(p, S::Vertical, 3);
    EXPECT_EQ(p.slots.bizitop, -3);
    // Index 3 is the vertical slider. Reading back does not undo the negation a release applies,
    // so the sign flips on every round trip.
    const int shown = sliderPositions(p.slots, Category::Nose)[3];
    EXPECT_EQ(shown, -3);
    releaseSlider(p, S::Vertical, shown);
    EXPECT_EQ(p.slots.bizitop, 3);
}

// Values are limited to the slider's range of -15 to 15. 16 shows as 15 and -40 as -15.
TEST(SliderPositions, ValuesOutsideTheRangeStandAtTheEnds) {
    for (auto [v, shown] : {std::pair{16, 15}, {-40, -15}, {15, 15}, {-15, -15}, {0, 0}})
        EXPECT_EQ(sliderShownValue(v), shown);
    // The hat's width slider past 7 gives a field the slider cannot show; the field keeps it.
    Portrait p;
    p.tkCategory = std::uint8_t(Category::Hat);
    releaseSlider(p, S::Width, 8);
    EXPECT_EQ(sliderShownValue(sliderPositions(p.slots, Category::Hat)[0]), 15);
    EXPECT_EQ(p.slots.maoziWidth, 16);
}

// 20000 is doubled to 40000, which does not fit in int16 and is stored as 40000 - 65536 = -25536.
TEST(SliderRelease, WrapsAtSixteenBits) {
    Portrait p;
    p.tkCategory = std::uint8_t(Category::Hair);
    releaseSlider(p, S::Width, 20000); // 40000 wraps
    EXPECT_EQ(p.slots.faxingWidth, std::int16_t(40000 - 65536));
}

TEST(Reset, OneCategoryOrAll) {
    Slots all;
    for (F f : {&Slots::faxingWidth, &Slots::faxingheight, &Slots::faxingleft, &Slots::faxingtop,
                &Slots::lianxingWidth, &Slots::lianxingheight, &Slots::biziWidth, &Slots::bizitop,
                &Slots::mmWidthy, &Slots::mmtopy, &Slots::yjtopy, &Slots::erhuantop,
                &Slots::xiangliantop, &Slots::fuzhuangtop})
        all.*f = 9;
    Slots face = all;
    // Only the face's fields and the hair width and height it drives go to 0. Every other 9, such
    // as biziWidth, stays.
    resetAdjustments(face, Category::Face);
    Slots expected = all;
    expected.lianxingWidth = expected.lianxingheight = 0;
    expected.faxingWidth = expected.faxingheight = 0; // the hair's offsets stay
    EXPECT_EQ(face, expected);

    Slots brows = all;
    // Resetting the eyebrows clears their fields and leaves the eyes' yjtopy at 9.
    resetAdjustments(brows, Category::Eyebrows);
    expected = all;
    expected.mmWidthy = expected.mmtopy = 0;
    EXPECT_EQ(brows, expected);

    // Every field returns to the default Slots value.
    resetAllAdjustments(all);
    EXPECT_EQ(all, Slots{});
}

} // namespace
} // namespace km
