#pragma once
// The main window's four sliders, ruxSlider1 to ruxSlider4: width (horizontal), height
// (vertical), horizontal position and vertical position of the current feature. Each has the
// range -15 to 15, value 0, a picture rail and a thumb drawn by code, the background blue and
// tip text of its place, and its fixed size (144 x 12, 12 x 164, 169 x 12, 12 x 206).
// The host only places it (move) and connects MouseUp.
#include "widgets/rux_slider.h"

namespace km {

// index 1 to 4; the objectName is "ruxSlider" + index. Returns null for another index.
ruxSlider* createMainSlider(int index, QWidget* parent);

// The persisted properties of instance index (1 to 4), pictures included; empty otherwise.
SliderProperties mainSliderProperties(int index);

} // namespace km
