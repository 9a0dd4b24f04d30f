#pragma once
// The imported photograph the photo adjustment works on, and the reference ovals shown over the
// canvas while it is adjusted. Owned by the studio; the windows keep none of it.
#include "platform/raster.h"

namespace km {

struct PhotoState {
    // photoImage: 380 x 480, set by an import, replaced by every mirror and colour step.
    Raster photoImage;
    bool ovalsVisible = false; // Shape1..Shape4
};

} // namespace km
