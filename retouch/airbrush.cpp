/*
 * Recolours a feature image into a premultiplied dab, then stamps it centred on a point through
 * the decoration stamp and returns the rectangle it covered.
 */
#include "retouch/airbrush.h"

#include "compose/feature_image.h"
#include "platform/blend.h"
#include "retouch/decoration.h"
#include "retouch/rounding.h"

namespace km {

Result<Raster> loadAirbrushDab(const std::string& path, std::uint32_t rgb) {
    Result<Raster> img = readFeatureImageStraight(path);
    if (!img)
        return img;
    const Pixel colour = rgb & 0x00FFFFFFu;
    Pixel* p = img->data();
    Pixel* const end = p + img->pixelCount();
    for (; p != end; ++p)
        *p = premultiply((*p & 0xFF000000u) | colour);
    return img;
}

Rect stampDab(Raster& dst, const Raster& dab, double x, double y) {
    // For a 15-wide dab at x = 10.0, 10 - 7.5 = 2.5 rounds to even 2, and the rectangle is 14
    // wide.
    const Rect r{roundEven(x - dab.width() / 2.0), roundEven(y - dab.height() / 2.0),
                 dab.width() - 1, dab.height() - 1};
    stampImage(dst, dab, r.x, r.y); // the same shrunk stamp as a decoration mark's
    return r;
}

} // namespace km
