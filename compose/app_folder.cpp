/*
 * Builds paths below one root; folder() ends with a separator, so file() is folder() plus the
 * name.
 */
#include "compose/app_folder.h"

namespace km {

AppFolder::AppFolder(std::string root) : root_(std::move(root)) {
    // Trailing slashes are dropped, but a lone "/" stays: "/lib//" becomes "/lib".
    while (root_.size() > 1 && root_.back() == '/')
        root_.pop_back();
}

std::string AppFolder::folder(std::string_view name) const {
    std::string s = root_;
    s += '/';
    s += name;
    s += '/';
    return s;
}

std::string AppFolder::file(std::string_view folderName, std::string_view fileName) const {
    std::string s = folder(folderName);
    s += fileName;
    return s;
}

std::string AppFolder::categoryFolder(Category c, bool woman) const {
    const CategoryInfo& info = categoryInfo(c);
    // The woman folder is used only when it is requested and the category defines one.
    return folder(woman && !info.womanFolder.empty() ? info.womanFolder : info.folder);
}

} // namespace km
