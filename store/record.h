#pragma once
// The portrait description: 63 INI keys in one write order ("woman" first, then 62 slot keys).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compose/app_folder.h"
#include "compose/portrait.h"
#include "platform/ini.h"
#include "platform/result.h"

namespace km {

// Stores, templates and history snapshots are a few kilobytes; a larger file is refused with a
// message instead of being parsed.
inline constexpr std::size_t kMaxPortraitFileBytes = std::size_t(1) << 20;

struct RecordKey {
    std::string_view key;
    Category category;
    std::string Slots::*file = nullptr;    // file keys
    std::int16_t Slots::*number = nullptr; // number keys
    bool isFile() const { return file != nullptr; }
};

// The 62 keys after "woman", in write order.
const std::array<RecordKey, 62>& recordKeys();

// Number text: a leading signed decimal, wrapped to 16 bits; empty or non-numeric reads 0.
std::int16_t parseNumber(std::string_view text);

enum class FileValues {
    FullPath, // history snapshots and template files
    NameOnly, // the portrait store (name as the listing spells it; empty when the file is gone)
};

// Writes the 62 slot keys (and "woman" first when given) into section of doc, in write order.
// A value the INI file cannot hold (a path with a line break) fails the whole record, naming
// the key; doc may then hold the keys before it, so callers save nothing.
Status writeRecord(IniDocument& doc, const std::string& section, const Slots& s, FileValues mode,
                   const bool* woman = nullptr);

// Reads the 62 slot keys. With NameOnly each name is prefixed with the category's folder
// (the woman's folder for hair, face, eyebrows, eyes and mouth when woman is set); the name of
// the empty image reads as the empty image when the category folder has no such file. With
// FullPath a stored path that no longer exists falls back to the category folder + its file
// name when that file exists. A NameOnly value that is not a plain file name (a separator,
// "." or "..") would lead outside the category folder: it reads as no name, and warning (when
// given) receives a line naming it.
Slots readRecord(const IniDocument& doc, const std::string& section, FileValues mode,
                 const AppFolder& app, bool woman = false, std::string* warning = nullptr);

// A name that stays inside its folder when appended to it: no separator, not "." or "..".
bool isPlainFileName(std::string_view name);

// "True" / "False".
std::string womanText(bool woman);

} // namespace km
