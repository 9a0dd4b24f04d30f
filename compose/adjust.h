#pragma once
// The four sliders' effect on the feature slots: what a release assigns for the category being
// adjusted, and where the sliders stand when a category becomes current.
#include <array>

#include "compose/portrait.h"

namespace km {

// ruxSlider1 width, ruxSlider2 height, ruxSlider3 horizontal, ruxSlider4 vertical.
enum class SliderRole { Width = 0, Height = 1, Horizontal = 2, Vertical = 3 };
constexpr int kSliderMin = -15;
constexpr int kSliderMax = 15;

using SliderValues = std::array<int, 4>;

// Assigns the released value v to the fields of p.tkCategory (eyes and eyebrows by their side
// flags). Returns the value the slider shows afterwards: the clothing sliders snap to -10 and 10.
int releaseSlider(Portrait& p, SliderRole slider, int v);

// The slider values for category c, from its fields. They may lie outside the sliders' range.
SliderValues sliderPositions(const Slots& s, Category c);

SliderValues sliderPositions(const Portrait& p, Category c);

// A value the slider can show: positions outside -15..15 stand at the nearer end, the field
// keeping its own value until the slider is released.
int sliderShownValue(int v);

// Cmdfuwei: the adjustments of one category to 0 (the face also resets the hair's size).
void resetAdjustments(Slots& s, Category c);
// "全部复位": every adjustment to 0.
void resetAllAdjustments(Slots& s);
void resetAdjustments(Portrait& p, Category c);
void resetAllAdjustments(Portrait& p);

} // namespace km
