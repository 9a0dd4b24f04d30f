// Caption files of the print window, which may come from other word processors.
#include <cstdint>
#include <string_view>

#include "print/rtf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    km::Result<km::RtfText> text =
        km::readRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    if (text.ok()) {
        // What we write from what we read reads back the same; a size that is no size (0 or
        // less) is written as the default one.
        km::Result<km::RtfText> again = km::readRtf(km::writeRtf(*text));
        if (!again.ok() || again->text != text->text)
            __builtin_trap();
        if (text->halfPoints > 0 && again->halfPoints != text->halfPoints)
            __builtin_trap();
    }
    return 0;
}
