/*
 * Lists the regular files of a folder whose names match a '*' pattern, ignoring ASCII case, and
 * sorts them with lessNoCase; firstMatch and deleteFiles both work from that sorted listing. File
 * system errors never throw. A folder that cannot be opened lists nothing, and an error partway
 * through ends the listing with the names found so far.
 */
#include "platform/dirlist.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace km {

namespace {

inline unsigned char lower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// Compares by lowered bytes, then puts the shorter first, then compares raw bytes, so only equal
// strings tie. For example "a.txt" < "B.txt" < "b.txt", because 'B' is 0x42 and 'b' is 0x62.
bool lessNoCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = lower(a[i]), y = lower(b[i]);
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // same letters: a fixed order by bytes
}

} // namespace

// Only '*' is special, and an empty pattern matches only an empty name. For example "*.bmp"
// against "A.BMP": '.' fails against 'A', so the star takes 'A' and matching restarts at '.',
// which then matches through to the end.
bool wildcardMatch(const std::string& pattern, const std::string& name) {
    // Greedy match with one backtrack point: the last '*' seen and where it started matching.
    std::size_t p = 0, n = 0;
    std::size_t star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && lower(pattern[p]) == lower(name[n])) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            // On a mismatch the last '*' absorbs one more name character, and the pattern resumes
            // right after it.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return names;
    // increment(ec) is used instead of ++ so a read error ends the loop rather than throwing.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::error_code sec;
        // is_regular_file follows symbolic links, so a link to a file counts as a file.
        if (!it->is_regular_file(sec))
            continue;
        std::string name = it->path().filename().string();
        if (wildcardMatch(pattern, name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    return names;
}

std::optional<std::string> firstMatch(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names = listFiles(folder, pattern);
    if (names.empty())
        return std::nullopt;
    return std::move(names.front());
}

// A file that is already gone when removed makes remove return false, so it is not counted.
int deleteFiles(const std::string& folder, const std::string& pattern) {
    int deleted = 0;
    for (const std::string& name : listFiles(folder, pattern)) {
        std::error_code ec;
        // remove() on a link removes the link, never the file it points to.
        if (fs::remove(fs::path(folder) / name, ec) && !ec)
            ++deleted;
    }
    return deleted;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool folderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// The error from create_directories is ignored; the result is whether a folder exists afterwards,
// so an existing folder gives true.
bool ensureFolder(const std::string& path) {
    if (path.empty())
        return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    return folderExists(path);
}

std::string fileNamePart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// For example ("/a//", "/b") gives "/a/b", and ("/", "x") gives "/x", because the root keeps its
// single slash.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    std::size_t end = folder.size();
    while (end > 1 && folder[end - 1] == '/')
        --end;
    std::string out = folder.substr(0, end);
    std::size_t start = 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    if (out != "/")
        out += '/';
    out.append(name, start, std::string::npos);
    return out;
}

} // namespace km
