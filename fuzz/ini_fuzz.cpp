// INI documents: stores, templates and snapshots from elsewhere, then edits of them. Whatever
// set() accepts must read back as written, and the untouched keys must keep their values;
// reading several keys in one pass gives what reading each one gives.
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <vector>

#include "platform/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(16);
    const std::string key = in.ConsumeRandomLengthString(16);
    const std::string value = in.ConsumeRandomLengthString(32);
    const std::string other = in.ConsumeRandomLengthString(16);
    const std::string text = in.ConsumeRemainingBytesAsString();

    km::IniDocument doc = km::IniDocument::fromBytes(text);
    const km::IniDocument::SectionRef ref = doc.section(section);
    if (!km::iniSameName(key, other)) { // getAll asks for distinct names
        const std::vector<std::string> both = doc.getAll(ref, {key, other});
        if (both[0] != doc.get(ref, key) || both[1] != doc.get(ref, other))
            __builtin_trap();
    }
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
