#pragma once
// The sketch look and the one-shot picture effects.
#include "compose/portrait.h"
#include "platform/raster.h"

namespace km {

// lum = 0.39 r + 0.5 g + 0.11 b
// Sketch: L := round(lum x 1.15 + 10); H := min(255, round(m x (L / 255 - 1) + 255)).
void sketchPixels(const Raster& src, const Raster& mask, Raster& out, double gain = 1.15,
                  double lift = 10.0);

// sumiao: the canvas from the mirror's working image, sketched, committed, copied to the
// mirror and the off-screen composite.
void sumiao(Canvas& c);

} // namespace km
