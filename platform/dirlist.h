#pragma once
// Directory listing by wildcard pattern: files only, '*' matches any run of characters,
// letters compared without regard to ASCII case, names in ASCII case-insensitive order
// (ties by bytes).
#include <optional>
#include <string>
#include <vector>

namespace km {

bool wildcardMatch(const std::string& pattern, const std::string& name);

// File names (not paths) in folder matching pattern, in listing order. A missing folder lists
// nothing.
std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern = "*");

// The first name of listFiles(folder, pattern), if any.
std::optional<std::string> firstMatch(const std::string& folder, const std::string& pattern);

// Deletes every file (not subfolder) of folder matching pattern; returns how many were deleted.
int deleteFiles(const std::string& folder, const std::string& pattern);

bool fileExists(const std::string& path);   // a regular file
bool folderExists(const std::string& path); // a directory
bool ensureFolder(const std::string& path);

// The name after the last '/'.
std::string fileNamePart(const std::string& path);

// Joins folder and name with exactly one '/'.
std::string joinPath(const std::string& folder, const std::string& name);

} // namespace km
