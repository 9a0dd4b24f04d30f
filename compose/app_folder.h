#pragma once
// The application folder: the feature library and every data folder below one root.
#include <string>
#include <string_view>

#include "compose/category.h"

namespace km {

class AppFolder {
  public:
    AppFolder() = default;
    explicit AppFolder(std::string root);

    const std::string& root() const { return root_; }
    // root + "/" + folder + "/"  (the trailing separator lets callers append a name)
    std::string folder(std::string_view name) const;
    // root + "/" + folder + "/" + file
    std::string file(std::string_view folderName, std::string_view fileName) const;
    std::string categoryFolder(Category c, bool woman = false) const;

    std::string emptyImage() const { return file("ziyuan", "000.mmp"); }
    std::string portraitStore() const { return file("ziyuan", "qelvix.ini"); }
    std::string tempFolder() const { return folder("temp"); }

  private:
    std::string root_;
};

} // namespace km
