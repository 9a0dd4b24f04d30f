#pragma once
// Where an installed program keeps its writable application folder. The installation delivers
// the folder read-only; the program works in a copy in the user's data folder, brought up to
// date from a newer delivery without touching what the user made.
#include <string>

#include "platform/result.h"

namespace km {

// The delivered folder names its build in this file; the user's copy keeps the name of the
// delivery it was last brought up to date from in kUserStampFile.
inline constexpr const char* kDeliveredStampFile = "library.stamp";
inline constexpr const char* kUserStampFile = ".delivered-library";

// $XDG_DATA_HOME/kesmori, or $HOME/.local/share/kesmori when XDG_DATA_HOME is unset, empty or
// not absolute (as the XDG base directory rules say). Empty when neither is usable.
std::string userDataFolder(const char* xdgDataHome, const char* home);

// Files of the user's own: saved portraits and templates (user/), quick-slot thumbnails (hx/),
// the portrait store with the quick slots (ziyuan/qelvix.ini) and the slots' decoration
// pictures (ziyuan/hxN.mmp, ziyuan/hxNp.mmp). rel is relative to the folder, '/'-separated.
bool isUserOwnedFile(const std::string& rel);

struct UserFolderUpdate {
    bool copied = false; // the folder was made from the delivery
    bool merged = false; // an existing folder took a newer delivery
};

// Makes user a current copy of delivered: a missing or never completed copy is made, a copy
// from another delivery takes every delivered file except the user's own ones (which are only
// added when missing), and a copy of this delivery is used as it is. Files are replaced through
// a temporary name, so an interrupted update leaves whole files and is redone at the next start.
Result<UserFolderUpdate> updateUserFolder(const std::string& delivered, const std::string& user);

} // namespace km
