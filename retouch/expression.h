#pragma once
// The four expressions: fixed warps of the mouth and the two eye regions (anger and sadness
// also widen the nose), blended back onto the visible canvas through soft masks.
#include "compose/portrait.h"
#include "platform/raster.h"

namespace km {

enum class Expression { Joy, Anger, Sadness, Worry };

// The soft masks, weight in the red channel (also in green and blue), alpha 255.
enum class ExpressionMask {
    Mouth,      // 100 x 50
    WorryEyes,  // 90 x 65, picture 101
    RoundEyes,  // 90 x 65, picture 102: joy and sadness eyes, noses
    AngerLeft,  // 90 x 65, picture 103
    AngerRight, // 90 x 65, picture 104: the mirror image of 103
};
const Raster& expressionMask(ExpressionMask m);

// Applies e to the canvas as it shows now (Pichuaban's persistent picture), commits the canvas
// and copies it into the mirror. Effects add up until the next recomposition.
void applyExpression(Canvas& c, Expression e);

} // namespace km
