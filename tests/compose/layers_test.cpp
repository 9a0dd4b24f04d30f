/*
 * Checks layerBlits against a table of expected placements: it turns a layer, its slot adjustments
 * and the feature image's size into source-to-destination blits. Each case starts from default
 * Slots, applies its adjust function and compares the whole list of blits. Eyebrows and earrings
 * are split into two halves and give two blits; the other cases give one, and each eye takes its
 * own half. Two further tests pin down the 16-bit wrapping of adjustments and the half-to-even
 * rounding used in the placement arithmetic.
 */
#include <gtest/gtest.h>

#include "compose/layers.h"

namespace km {
namespace {

// One table row: the image is w by h, and each expected blit lists the source rectangle first and
// then the destination.
struct AnchorCase {
    const char* name;
    Layer layer;
    void (*adjust)(Slots&);
    int w, h;
    std::vector<Blit> expected;
};

// Leaves the Slots at their defaults.
void none(Slots&) {}

TEST(AnchorTable, PlacesEachLayer) {
    const AnchorCase cases[] = {
        {"nose at rest keeps its size",
         Layer::Nose,
         none,
         100,
         60,
         {{{0, 0, 100, 60}, {150, 193, 100, 60}}}},
        {"nose width 5 rounds 147.5 to 148",
         Layer::Nose,
         [](Slots& s) { s.biziWidth = 5; },
         100,
         60,
         {{{0, 0, 100, 60}, {148, 193, 105, 60}}}},
        {"nose width 7 rounds 146.5 to 146",
         Layer::Nose,
         [](Slots& s) { s.biziWidth = 7; },
         100,
         60,
         {{{0, 0, 100, 60}, {146, 193, 107, 60}}}},
        {"nose moved",
         Layer::Nose,
         [](Slots& s) {
             // A left of -4 moves x from 150 to 146, and a height of 3 makes the blit 93 tall.
             s.bizileft = -4;
             s.bizitop = 9;
             s.biziheight = 3;
         },
         80,
         90,
         {{{0, 0, 80, 90}, {146, 200, 80, 93}}}}, // R(193 - 1.5 + 9) = R(200.5) = 200
        {"face shape at (70, 60)",
         Layer::Face,
         none,
         240,
         330,
         {{{0, 0, 240, 330}, {70, 60, 240, 330}}}},
        {"face resized",
         Layer::Face,
         [](Slots& s) {
             // The size changes by the adjustment and the corner moves back by half of it: 70 -
             // 5.5 and 60 + 1.5.
             s.lianxingWidth = 11;
             s.lianxingheight = -3;
         },
         240,
         330,
         {{{0, 0, 240, 330}, {64, 62, 251, 327}}}}, // R(64.5) = 64, R(61.5) = 62
        {"mouth at (140, 270)",
         Layer::Mouth,
         none,
         100,
         50,
         {{{0, 0, 100, 50}, {140, 270, 100, 50}}}},
        {"glasses at (100, 177)",
         Layer::Glasses,
         none,
         180,
         60,
         {{{0, 0, 180, 60}, {100, 177, 180, 60}}}},
        {"clothing one pixel narrower",
         Layer::Clothing,
         none,
         400,
         180,
         {{{0, 0, 400, 180}, {-10, 300, 399, 180}}}},
        {"clothing widened and raised",
         Layer::Clothing,
         [](Slots& s) {
             // A width of 4 adds 8 and shifts x left by 4, to -14; a top of 6 moves y up by 6, to
             // 294.
             s.fuzhuangWidth = 4;
             s.fuzhuangtop = 6;
         },
         400,
         180,
         {{{0, 0, 400, 180}, {-14, 294, 407, 180}}}},
        {"hair one pixel narrower",
         Layer::Hair,
         none,
         380,
         300,
         {{{0, 0, 380, 300}, {0, -3, 379, 300}}}},
        {"hair adjusted",
         Layer::Hair,
         [](Slots& s) {
             // A width of 3 adds 6 and moves x back by 3, and a left of 2 counts double, so x is 0
             // - 3 + 4 = 1.
             s.faxingWidth = 3;
             s.faxingheight = 5;
             s.faxingleft = 2;
             s.faxingtop = -1;
         },
         380,
         300,
         {{{0, 0, 380, 300}, {1, 1, 385, 305}}}},
        {"hat narrower and lower by one",
         Layer::Hat,
         none,
         380,
         200,
         {{{0, 0, 380, 200}, {0, -10, 379, 199}}}},
        {"beard doubles its adjustments",
         Layer::Beard,
         [](Slots& s) {
             // A width of 2 and a height of 3 add 4 and 6 pixels to the 200 x 150 image.
             s.huziWidth = 2;
             s.huziheight = 3;
             s.huzileft = 1;
             s.huzitop = 4;
         },
         200,
         150,
         {{{0, 0, 200, 150}, {89, 236, 204, 156}}}},
        {"eyebrows: right one pixel narrower",
         Layer::Eyebrows,
         none,
         180,
         40,
         {{{0, 0, 90, 40}, {100, 160, 90, 40}}, {{90, 0, 90, 40}, {190, 160, 89, 40}}}},
        {"eyebrows adjusted per side",
         Layer::Eyebrows,
         [](Slots& s) {
             s.mmleftz = 3;
             s.mmWidthz = 1;
             s.mmtopz = 2;
             s.mmheightz = 4;
             s.mmlefty = -3;
             s.mmWidthy = 2;
         },
         180,
         40,
         {{{0, 0, 90, 40}, {98, 156, 92, 44}},
          {{90, 0, 90, 40}, {186, 160, 93, 40}}}}, // R(98.5)=98, R(186.5)=186
        {"eyes: right one pixel narrower",
         Layer::LeftEye,
         none,
         150,
         50,
         {{{0, 0, 75, 50}, {115, 184, 75, 50}}}},
        {"right eye from x = 75",
         Layer::RightEye,
         none,
         150,
         50,
         {{{75, 0, 75, 50}, {190, 184, 74, 50}}}},
        {"right eye of a 140-wide image reaches past it",
         Layer::RightEye,
         none,
         140,
         50,
         {{{75, 0, 70, 50}, {190, 184, 69, 50}}}},
        {"earrings",
         Layer::Earrings,
         none,
         80,
         60,
         {{{0, 0, 40, 60}, {85, 248, 40, 60}}, {{40, 0, 40, 60}, {255, 248, 39, 60}}}},
        {"earrings grow twice as tall as wide",
         Layer::Earrings,
         [](Slots& s) {
             s.erhuanWidth = 2;
             s.erhuantop = 5;
         },
         80,
         60,
         {{{0, 0, 40, 60}, {84, 243, 42, 64}}, {{40, 0, 40, 60}, {254, 243, 41, 64}}}},
        {"necklace",
         Layer::Necklace,
         [](Slots& s) {
             s.xianglianWidth = 3;
             s.xiangliantop = 2;
         },
         200,
         80,
         {{{0, 0, 200, 80}, {87, 320, 206, 83}}}}, // R(320 - 1.5 + 2) = R(320.5) = 320
    };
    for (const AnchorCase& c : cases) {
        Slots s;
        c.adjust(s);
        EXPECT_EQ(layerBlits(c.layer, s, c.w, c.h), c.expected) << c.name;
    }
}

TEST(AnchorTable, AdjustmentsWrapAtSixteenBits) {
    Slots s;
    s.faxingleft = 32767; // 2L wraps
    const auto blits = layerBlits(Layer::Hair, s, 380, 300);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].dst.x, -2); // 65534 as a signed 16-bit value

    Slots t;
    t.biziWidth = 32767;
    // wrap16 brings the int sum 32768 back to the signed 16-bit value -32768.
    t.biziWidth = wrap16(t.biziWidth + 1);
    EXPECT_EQ(t.biziWidth, -32768);
}

// Halves go to the even neighbour, negatives included: -0.5 gives 0 and -1.5 gives -2, while a
// value just below a half rounds down.
TEST(AnchorTable, RoundsHalfToEven) {
    EXPECT_EQ(roundEven(146.5), 146);
    EXPECT_EQ(roundEven(147.5), 148);
    EXPECT_EQ(roundEven(-0.5), 0);
    EXPECT_EQ(roundEven(-1.5), -2);
    EXPECT_EQ(roundEven(2.4999), 2);
}

} // namespace
} // namespace km
