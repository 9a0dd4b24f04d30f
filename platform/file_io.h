#pragma once
// Whole-file reads and replace-by-rename writes shared by the picture and INI files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace km {

// The bytes of a regular file; larger than maxBytes, missing, a folder or unreadable is an error.
Result<std::string> readWholeFile(const std::string& path, std::size_t maxBytes);

// What tells one version of a file from another without reading it: a file rewritten in place
// changes its times (and usually its size), one replaced by rename changes its inode.
struct FileStamp {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0; // since the epoch
    bool operator==(const FileStamp&) const = default;
};
// The stamp of a regular file (links followed); nothing for a missing file or a folder.
std::optional<FileStamp> fileStamp(const std::string& path);
// The same for a folder; nothing when it is missing or not a folder.
std::optional<FileStamp> folderStamp(const std::string& path);
// The stamp of an open descriptor (fstat).
std::optional<FileStamp> fileStamp(int fd);
// The time now as file times count it (nanoseconds since the epoch).
std::int64_t fileClockNowNs();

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
// then a commit record beside the last file lists the renames, they are done in the order
// given (put the file that refers to the others last), and the record is removed. A failure
// before the record exists removes the temporary files and leaves every old file. A crash
// after it leaves the record, and finishInterruptedSave (or removeLeftoverTemporaries) makes
// the renames that are missing: a group is found wholly old or wholly new once that ran.
Status writeFilesReplacing(const std::vector<FileWrite>& files);

// Finishes a group save whose last file is lastPath, if one was interrupted after its commit.
// Readers of grouped files call this before reading them.
Status finishInterruptedSave(const std::string& lastPath);

// The temporary names writeFilesReplacing uses contain this marker ("name.tmp-PID-N").
inline constexpr const char* kTempFileMarker = ".tmp-";
// The commit record of a group is its last file's name + this.
inline constexpr const char* kCommitRecordSuffix = ".tmp-commit";

// True for a name writeFilesReplacing made ("name.tmp-PID-N").
bool isTemporaryFileName(const std::string& name);

// Finishes the committed group saves whose records are in folder, then removes the temporary
// files that saves interrupted by a crash or a power cut left there (not in subfolders); files
// of a process that is still running are kept. Returns how many temporary files were removed.
int removeLeftoverTemporaries(const std::string& folder);

// Tests of interrupted saves: called at every step of a save where a crash leaves a different
// state on disk (a temporary file created, filled, flushed; the commit record; each rename and
// folder flush; the record removed). A hook that ends the process there shows what a crash at
// that step leaves.
using FileStepHook = void (*)(const std::string& path);
void setFileStepHookForTesting(FileStepHook hook);

} // namespace km
