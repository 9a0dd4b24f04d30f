#pragma once
// PNG writing (8-bit RGBA, stored deflate blocks): enough for exports and contact sheets
// without a compression library.
#include <string>

#include "platform/raster.h"
#include "platform/result.h"

namespace km {

std::string encodePng(const Raster& r);
// Written to a temporary name and renamed.
Status writePng(const std::string& path, const Raster& r);

} // namespace km
