// The slider control's saved properties: parsing, every typed reader, and the text form.
#include <cstdint>
#include <string>

#include "widgets/slider_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const km::SliderProperties bag = km::parseProperties(text);
    for (const auto& [key, value] : bag) {
        km::readInt16(bag, key);
        km::readBool(bag, key);
        km::readColor(bag, key);
        if (auto picture = km::readPicture(bag, key)) {
            // Pictures are valid premultiplied ones: no channel above alpha.
            const km::Raster& r = **picture;
            for (std::size_t i = 0; i < r.pixelCount(); ++i) {
                const km::Pixel px = r.data()[i];
                const int a = km::pixelA(px);
                if (km::pixelR(px) > a || km::pixelG(px) > a || km::pixelB(px) > a)
                    __builtin_trap();
            }
        }
    }
    // The text form of a parsed bag parses to the same bag.
    if (km::parseProperties(km::formatProperties(bag)) != bag)
        __builtin_trap();
    return 0;
}
