#pragma once
// Start-up clean-up after a crash or a power cut during a save.
#include "compose/app_folder.h"

namespace km {

// In every folder the program saves into (the portrait store and slot pictures, the slot
// thumbnails, both template folders, the temporary folder): finishes the group saves that were
// interrupted after their commit, then removes the temporary files the others left. Returns how
// many temporary files were removed.
int recoverInterruptedSaves(const AppFolder& app);

} // namespace km
