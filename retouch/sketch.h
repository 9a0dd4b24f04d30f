#pragma once
// The sketch look and the one-shot picture effects.
#include <optional>
#include <string_view>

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

// The one-shot effects of the effects menu, Imgcd41(1..4).
enum class Effect { Grey = 1, Brighten = 2, LightSketch = 3, Threshold = 4 };
// "grey", "bright", "light", "threshold".
std::optional<Effect> effectByName(std::string_view name);

// Every result pixel is opaque:
//   Grey:        K := round(lum); (K, K, K)
//   Brighten:    each of r, g, b := min(255, round(channel x 1.4))
//   LightSketch: the sketch with gain 1.1 and lift 30, weights from the skin mask
//   Threshold:   K := round(lum); below 80 -> 0, above 160 -> 255; (K, K, K)
void effectPixels(Effect e, const Raster& src, Raster& out);

// The effect on the canvas as of the last release or recomposition: the mirror's working image
// becomes its persistent picture and is the source; the result replaces Pichuaban (both
// pictures). The mirror and the off-screen composite keep the picture before the effect.
void applyEffect(Canvas& c, Effect e);

} // namespace km
