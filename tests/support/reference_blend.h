#pragma once
// Straightforward one-pixel-at-a-time versions of the blend rules and of a manual
// recomposition, kept to check the fast paths against: no spans, no caches, no vectors.
#include "compose/portrait.h"
#include "platform/raster.h"

namespace km::test {

// c := round(c x a / 255), alpha kept.
Pixel referencePremultiply(Pixel straight);
// d := min(255, s + round(d x (255 - sa) / 255)) per channel.
Pixel referenceOver(Pixel premultipliedSrc, Pixel dst);

// srcRect of a straight-alpha picture, premultiplied, stretched bilinearly onto dstRect
// (equal sizes: copied) and blended over dst, each destination pixel computed on its own.
void referenceBlendStraight(Raster& dst, Rect dstRect, const Raster& straight, Rect srcRect);

// The manual recomposition's off-screen composite: background, then the layers in the manual
// order, each file read again; unreadable layers left out.
Raster referenceManualComposite(const Portrait& p, const Canvas& c);

} // namespace km::test
