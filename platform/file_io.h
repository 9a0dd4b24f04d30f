#pragma once
// Whole-file reads and replace-by-rename writes shared by the picture and INI files.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/result.h"

namespace km {

// The bytes of a regular file; larger than maxBytes, missing, a folder or unreadable is an error.
Result<std::string> readWholeFile(const std::string& path, std::size_t maxBytes);

// Writes bytes to a temporary file in the same folder, flushes it to disk, renames it over path
// and flushes the folder, so readers see either the old file or the complete new one, also
// after a power cut. On failure the old file is left as it was.
Status writeFileReplacing(const std::string& path, const std::string& bytes);

struct FileWrite {
    std::string path;
    std::string bytes;
};

// A group of files saved together (a template and its companions, a slot's store and
// pictures): every file is written and flushed under a temporary name before any is renamed;
// then they are renamed in the order given, so put the file that refers to the others last.
// A failure before the first rename removes the temporary files and leaves every old file.
Status writeFilesReplacing(const std::vector<FileWrite>& files);

// The temporary names writeFilesReplacing uses contain this marker ("name.tmp-PID-N").
inline constexpr const char* kTempFileMarker = ".tmp-";

} // namespace km
