#pragma once
// The thumb picture of a new slider instance: a grey bevelled knob of 16 x 16 pixels.
#include "widgets/slider_paint.h"

namespace km {

SliderPicture defaultSliderIcon();

} // namespace km
