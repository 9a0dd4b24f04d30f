#pragma once
// Persistence of the slider control's properties: a plain key/value bag with a text form of one
// "Key=Value" line per property. Values are text: integers in decimal, Booleans "True" or
// "False", colours as the decimal OleColor, pictures as "width height " + 8 hex digits per
// premultiplied BGRA pixel (0xAARRGGBB), rows top to bottom.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "widgets/slider_paint.h"

namespace km {

using SliderProperties = std::map<std::string, std::string>;

// One line per key, in key order. Keys and values never hold line ends or '=' in keys.
std::string formatProperties(const SliderProperties& bag);
// Lines without '=' are ignored; the first '=' splits key and value; the last line of a key wins.
SliderProperties parseProperties(const std::string& text);

// Readers give nothing for a missing key or a malformed value, so the caller uses its default.
std::optional<std::int16_t> readInt16(const SliderProperties& bag, const std::string& key);
std::optional<bool> readBool(const SliderProperties& bag, const std::string& key);
std::optional<OleColor> readColor(const SliderProperties& bag, const std::string& key);
// Pictures of 1 to 4096 pixels per side with every pixel present; channels above alpha are
// capped to alpha so the picture is a valid premultiplied one.
std::optional<SliderPicture> readPicture(const SliderProperties& bag, const std::string& key);

std::string formatBool(bool b);
std::string formatPicture(const Raster& r);

} // namespace km
