/*
 * Translates a released slider value into the slot fields of the category being adjusted, reads
 * those fields back into slider positions when a category becomes current, and zeroes them on
 * reset. releaseSlider picks the category from p.tkCategory, which Browser::open sets, so the
 * fields a slider drives depend on the category opened last. Paired features go through tables of
 * member pointers indexed by the slider role, the plain features through releasePlain, and the
 * others through their own scale factors. sliderPositions halves the doubled hair and face sizes,
 * so those sliders reopen at the value they were released at.
 */
#include "compose/adjust.h"

#include <algorithm>

#include "compose/layers.h"

namespace km {

namespace {

// The left and right fields of a paired feature for the four sliders, in slider order.
struct PairFields {
    // Indexed by std::size_t(SliderRole), so each array must list width, height, horizontal and
    // vertical in the enum's order 0 to 3. The first array holds the z fields and feeds the left
    // side in releasePair; the second holds the y fields for the right side.
    std::array<std::int16_t Slots::*, 4> left, right;
};
constexpr PairFields kEyebrowFields{
    {&Slots::mmWidthz, &Slots::mmheightz, &Slots::mmleftz, &Slots::mmtopz},
    {&Slots::mmWidthy, &Slots::mmheighty, &Slots::mmlefty, &Slots::mmtopy}};
constexpr PairFields kEyeFields{
    {&Slots::yjWidthz, &Slots::yjheightz, &Slots::yjleftz, &Slots::yjtopz},
    {&Slots::yjWidthy, &Slots::yjheighty, &Slots::yjlefty, &Slots::yjtopy}};

// Both sides when the both-sides flag is set, else the side the left flag names.
void releasePair(Slots& s, const PairFields& f, bool both, bool left, SliderRole slider, int v) {
    // The role's enum value picks the field: Vertical (3) selects mmtopz and mmtopy in the eyebrow
    // table.
    const auto i = std::size_t(slider);
    // With both set the left flag is ignored; with both clear, left true writes only the z side
    // and left false only the y side. The value is stored as given on every slider, the vertical
    // one included, unlike releasePlain.
    if (both || left)
        s.*f.left[i] = wrap16(v);
    if (both || !left)
        s.*f.right[i] = wrap16(v);
}

// Width, height and horizontal take v, the vertical slider moves up as v grows (top := -v).
void releasePlain(SliderRole slider, int v, std::int16_t& width, std::int16_t& height,
                  std::int16_t& left, std::int16_t& top) {
    switch (slider) {
    case SliderRole::Width:
        width = wrap16(v);
        break;
    case SliderRole::Height:
        height = wrap16(v);
        break;
    case SliderRole::Horizontal:
        left = wrap16(v);
        break;
    // Only the vertical slider negates: v = 4 stores top = -4.
    case SliderRole::Vertical:
        top = wrap16(-v);
        break;
    }
}

} // namespace

// Each case writes only the fields its sliders drive; a slider the category lacks, such as the
// face's horizontal one, changes nothing. v comes back unchanged except in the clothing case.
int releaseSlider(Portrait& p, SliderRole slider, int v) {
    Slots& s = p.slots;
    switch (Category(p.tkCategory)) {
    case Category::Hair:
        switch (slider) {
        case SliderRole::Width:
            s.faxingWidth = wrap16(2 * v);
            break;
        case SliderRole::Height: // the hair grows upwards: its top moves with its height
            // v = 3 stores faxingheight 6 and faxingtop -9, and since sliderPositions reads the
            // vertical slider as -faxingtop / 3, that slider then stands at 3.
            s.faxingheight = wrap16(2 * v);
            s.faxingtop = wrap16(-3 * v);
            break;
        case SliderRole::Horizontal:
            // Half the value through roundEven: v = 4 stores 2.
            s.faxingleft = wrap16(roundEven(v / 2.0));
            break;
        case SliderRole::Vertical:
            s.faxingtop = wrap16(-2 * v);
            break;
        }
        break;
    case Category::Face: // the hair follows the face's size
        if (slider == SliderRole::Width) {
            s.lianxingWidth = wrap16(2 * v);
            s.faxingWidth = wrap16(2 * v);
        } else if (slider == SliderRole::Height) {
            s.lianxingheight = wrap16(2 * v);
            // The face's height moves the hair's height the other way at a quarter of the rate: v
            // = 4 stores lianxingheight 8 and faxingheight -2.
            s.faxingheight = wrap16(roundEven(-v / 2.0));
        }
        break;
    case Category::Eyebrows:
        releasePair(s, kEyebrowFields, p.mmBoth, p.mmLeft, slider, v);
        break;
    case Category::Eyes:
        releasePair(s, kEyeFields, p.yjBoth, p.yjLeft, slider, v);
        break;
    case Category::Nose:
        releasePlain(slider, v, s.biziWidth, s.biziheight, s.bizileft, s.bizitop);
        break;
    case Category::Beard:
        releasePlain(slider, v, s.huziWidth, s.huziheight, s.huzileft, s.huzitop);
        break;
    case Category::Mouth:
        releasePlain(slider, v, s.zuixingWidth, s.zuixingheight, s.zuixingleft, s.zuixingtop);
        break;
    case Category::Hat:
        // Only the hat's width is doubled before releasePlain, so v = 5 stores maoziWidth 10 while
        // height and offsets take v as the plain features do.
        releasePlain(slider, slider == SliderRole::Width ? 2 * v : v, s.maoziWidth, s.maoziheight,
                     s.maozileft, s.maozitop);
        break;
    case Category::Glasses:
        switch (slider) {
        case SliderRole::Width:
            s.yanjingWidth = wrap16(v);
            break;
        case SliderRole::Height:
            s.yanjingheight = wrap16(v);
            break;
        case SliderRole::Horizontal:
            // Glasses double the offsets rather than the size, and the vertical one is negated: v
            // = 3 stores yanjingtop -6.
            s.yanjingleft = wrap16(2 * v);
            break;
        case SliderRole::Vertical:
            s.yanjingtop = wrap16(-2 * v);
            break;
        }
        break;
    // Earrings have no height slider and store the vertical value without negating it; the
    // necklace below keeps only width and a negated vertical.
    case Category::Earrings:
        if (slider == SliderRole::Width)
            s.erhuanWidth = wrap16(v);
        else if (slider == SliderRole::Horizontal)
            s.erhuanleft = wrap16(v);
        else if (slider == SliderRole::Vertical)
            s.erhuantop = wrap16(v);
        break;
    case Category::Necklace:
        if (slider == SliderRole::Width)
            s.xianglianWidth = wrap16(v);
        else if (slider == SliderRole::Vertical)
            s.xiangliantop = wrap16(-v);
        break;
    case Category::Clothing: // the clothing must still reach both canvas edges and its bottom
        if (slider == SliderRole::Width) {
            // v = -14 becomes -10, which is both stored and returned; a vertical 12 likewise
            // becomes 10.
            v = std::max(v, -10);
            s.fuzhuangWidth = wrap16(v);
        } else if (slider == SliderRole::Vertical) {
            v = std::min(v, 10);
            s.fuzhuangtop = wrap16(v);
        }
        break;
    default:
        break;
    }
    return v;
}

SliderValues sliderPositions(const Slots& s, Category c) {
    // Hair and face sizes were stored doubled, so halving them puts the slider back at the
    // released value: faxingWidth 10 reads as 5.
    auto half = [](int v) { return roundEven(v / 2.0); };
    switch (c) {
    case Category::Hair:
        return {half(s.faxingWidth), half(s.faxingheight), half(s.faxingleft),
                roundEven(-s.faxingtop / 3.0)};
    case Category::Face:
        return {half(s.lianxingWidth), half(s.lianxingheight), 0, 0};
    case Category::Eyebrows:
        // Only the z fields are read, so after a right-only release the sliders show the left
        // side's values.
        return {s.mmWidthz, s.mmheightz, s.mmleftz, s.mmtopz};
    case Category::Eyes:
        return {s.yjWidthz, s.yjheightz, s.yjleftz, s.yjtopz};
    case Category::Nose:
        return {s.biziWidth, s.biziheight, s.bizileft, s.bizitop};
    case Category::Beard:
        return {s.huziWidth, s.huziheight, s.huzileft, s.huzitop};
    case Category::Mouth:
        return {s.zuixingWidth, s.zuixingheight, s.zuixingleft, s.zuixingtop};
    case Category::Hat:
        return {s.maoziWidth, s.maoziheight, s.maozileft, s.maozitop};
    case Category::Glasses:
        return {s.yanjingWidth, s.yanjingheight, s.yanjingleft, s.yanjingtop};
    case Category::Earrings:
        // Zeros stand for the sliders these categories do not use.
        return {s.erhuanWidth, 0, s.erhuanleft, s.erhuantop};
    case Category::Necklace:
        return {s.xianglianWidth, 0, 0, s.xiangliantop};
    case Category::Clothing:
        return {s.fuzhuangWidth, 0, 0, s.fuzhuangtop};
    default:
        return {0, 0, 0, 0};
    }
}

int sliderShownValue(int v) {
    // v = 20 shows as 15 and v = -40 as -15.
    return std::clamp(v, kSliderMin, kSliderMax);
}

void resetAdjustments(Slots& s, Category c) {
    switch (c) {
    case Category::Hair:
        s.faxingWidth = s.faxingheight = s.faxingleft = s.faxingtop = 0;
        break;
    case Category::Face:
        // The face case also zeroes the hair's size because the face's width and height sliders
        // write faxingWidth and faxingheight; faxingleft and faxingtop stay.
        s.lianxingWidth = s.lianxingheight = s.faxingWidth = s.faxingheight = 0;
        break;
    case Category::Eyebrows:
        s.mmWidthz = s.mmWidthy = s.mmheightz = s.mmheighty = 0;
        s.mmleftz = s.mmtopz = s.mmlefty = s.mmtopy = 0;
        break;
    case Category::Eyes:
        s.yjWidthz = s.yjWidthy = s.yjheightz = s.yjheighty = 0;
        s.yjleftz = s.yjtopz = s.yjlefty = s.yjtopy = 0;
        break;
    case Category::Nose:
        s.biziWidth = s.biziheight = s.bizileft = s.bizitop = 0;
        break;
    case Category::Beard:
        s.huziWidth = s.huziheight = s.huzileft = s.huzitop = 0;
        break;
    case Category::Mouth:
        s.zuixingWidth = s.zuixingheight = s.zuixingleft = s.zuixingtop = 0;
        break;
    case Category::Hat:
        s.maoziWidth = s.maoziheight = s.maozileft = s.maozitop = 0;
        break;
    case Category::Glasses:
        s.yanjingWidth = s.yanjingheight = s.yanjingleft = s.yanjingtop = 0;
        break;
    case Category::Earrings:
        // Each case zeroes exactly the fields releaseSlider writes for that category: earrings
        // have no height field, necklace and clothing only width and top.
        s.erhuanWidth = s.erhuanleft = s.erhuantop = 0;
        break;
    case Category::Necklace:
        s.xianglianWidth = s.xiangliantop = 0;
        break;
    case Category::Clothing:
        s.fuzhuangWidth = s.fuzhuangtop = 0;
        break;
    default:
        break;
    }
}

void resetAllAdjustments(Slots& s) {
    // Hair and face both zero the hair's width and height, so the order of allCategories does not
    // change the result.
    for (Category c : allCategories())
        resetAdjustments(s, c);
}

// The Portrait overloads only forward to the Slots versions.
SliderValues sliderPositions(const Portrait& p, Category c) {
    return sliderPositions(p.slots, c);
}
void resetAdjustments(Portrait& p, Category c) {
    resetAdjustments(p.slots, c);
}
void resetAllAdjustments(Portrait& p) {
    resetAllAdjustments(p.slots);
}

} // namespace km
