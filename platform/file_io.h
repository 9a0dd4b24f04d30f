#pragma once
// Whole-file reads and replace-by-rename writes shared by the picture and INI files.
#include <cstddef>
#include <string>

#include "platform/result.h"

namespace km {

// The bytes of a regular file; larger than maxBytes, missing, a folder or unreadable is an error.
Result<std::string> readWholeFile(const std::string& path, std::size_t maxBytes);

// Writes bytes to a temporary file in the same folder and renames it over path, so readers see
// either the old file or the complete new one. On failure the old file is left as it was.
Status writeFileReplacing(const std::string& path, const std::string& bytes);

} // namespace km
