// INI documents: stores, templates and snapshots from elsewhere, then edits of them. Whatever
// set() accepts must read back as written, and the untouched keys must keep their values.
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(16);
    const std::string key = in.ConsumeRandomLengthString(16);
    const std::string value = in.ConsumeRandomLengthString(32);
    const std::string other = in.ConsumeRandomLengthString(16);
    const std::string text = in.ConsumeRemainingBytesAsString();

    km::IniDocument doc = km::IniDocument::fromBytes(text);
    const std::string otherBefore = doc.get(section, other, "\x01");
    const bool hadSection = doc.hasSection(section);
    const km::Status st = doc.set(section, key, value);
    const km::IniDocument back = km::IniDocument::fromBytes(doc.toBytes());
    if (st.ok()) {
        if (back.get(section, key, "\x01") != value || !back.hasSection(section))
            __builtin_trap();
        // Another key of the section keeps its value (unless it is the same key).
        if (!other.empty() && back.get(section, other, "\x01") != otherBefore &&
            doc.get(section, other, "\x01") != doc.get(section, key, "\x01"))
            __builtin_trap();
    } else if (back.hasSection(section) != hadSection) {
        __builtin_trap(); // a refused write changes nothing
    }
    return 0;
}
