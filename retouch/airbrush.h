#pragma once
// The airbrush dab: a feature image recoloured with the current colour and stamped one column
// and one row smaller than stored.
#include <cstdint>
#include <string>

#include "platform/raster.h"
#include "platform/result.h"

namespace km {

// Reads the dab image; every pixel takes rgb (0x00RRGGBB) for blue, green and red, keeps its
// alpha and is premultiplied: channel := round(channel x alpha / 255).
Result<Raster> loadAirbrushDab(const std::string& path, std::uint32_t rgb);

// Blends the premultiplied dab over dst into the rectangle with top-left
// (round(x - w / 2), round(y - h / 2)) and size (w - 1) x (h - 1), nearest-neighbour, so one
// column and one row of the dab are dropped. Returns the rectangle drawn into (unclipped).
Rect stampDab(Raster& dst, const Raster& dab, double x, double y);

} // namespace km
