#pragma once
// Everything of the application folder that is not a feature image: the portrait store with
// its initial template and quick slots, the slot thumbnails, the system templates, the help
// document and the empty user and temporary folders.
#include <string>

#include "platform/result.h"

namespace kmlib {

inline constexpr const char* kAppFolders[] = {
    "faxing",  "faxingw",   "lianxing", "lianxingw", "meimao",   "meimaow", "yanjin",
    "yanjinw", "bizi",      "huzi",     "zuixing",   "zuixingw", "maozi",   "yanjing",
    "erhuan",  "xianglian", "fuzhuang", "ziyuan",    "hx",       "xtmb",    "user",
    "temp",    "zouwen",    "seban",    "heizhi",    "baheng",   "qita",    "penqiang"};

// Needs the feature images in place (thumbnails and previews are composed from them).
km::Status writeStores(const std::string& root);

} // namespace kmlib
