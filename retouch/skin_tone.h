#pragma once
// The skin-tone adjustment: one slider's shift of the face colours, weighted by the skin mask.
#include <array>
#include <functional>

#include "compose/portrait.h"
#include "platform/raster.h"

namespace km {

constexpr int kSkinSliderMin = -30;
constexpr int kSkinSliderMax = 30;

// Slider values s0 (black-white), s1 (cyan-red), s2 (magenta-yellow).
using SkinSliders = std::array<int, 3>;
// Told the number of columns done, now and then and once with the width at the end.
using ColumnProgress = std::function<void(int columns)>;

// For every pixel, with m the mask weight and r, g, b the source channels, the premultiplied
// pixel (r', g', b', alpha m) is blended over dst:
//   sketch:    r' = g' = b' = round(clamp((s0 + r) m / 255))
//   slider 0:  each channel c' = round(clamp((s0 + c) m / 255))
//   slider 1:  r' = round(clamp((s1 + r) m / 255)), g' = round(g m / 255), b' = round(b m / 255)
//   slider 2:  r' = round(r m / 255), g' = round(clamp((s2 + g) m / 255)), b' = round(b m / 255)
// All three rasters must have the same size.
void skinToneBlend(Raster& dst, const Raster& src, const Raster& mask, int slider,
                   const SkinSliders& values, bool sketch, const ColumnProgress& progress = {});

// The adjustment on the canvas: the mirror's working image becomes its persistent picture and
// is the source; the result is blended over the canvas's working image and committed.
void adjustSkinTone(Canvas& c, int slider, const SkinSliders& values, bool sketch,
                    const ColumnProgress& progress = {});

// "还原肤色": the canvas (both pictures) := the mirror, the picture before the adjustments.
void restoreSkinTone(Canvas& c);

} // namespace km
