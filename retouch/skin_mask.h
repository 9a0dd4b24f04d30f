#pragma once
// The skin mask: a soft vertical oval of the face region, 380 x 480 weights 0..255 in the red
// channel (grey picture). Peak 251 near (187, 207).
#include "platform/raster.h"

namespace km {

// Computed once and shared; the same mask serves the sketch, light sketch and skin tone.
const Raster& skinMask();
int skinWeight(int x, int y);

} // namespace km
