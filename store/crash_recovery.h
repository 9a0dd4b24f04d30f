#pragma once
// After a crash: the history snapshots in the temporary folder, which a clean exit deletes.
#include "compose/app_folder.h"

namespace km {

// The number N of the snapshot "temp/huifuN.ini" written last, or 0 when the folder holds
// none. Snapshots above it belong to a branch that an undo followed by a new step cut off.
int lastCrashSnapshot(const AppFolder& app);

} // namespace km
