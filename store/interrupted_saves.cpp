/*
 * Sums, over five fixed save folders, the counts removeLeftoverTemporaries reports for each.
 */
#include "store/interrupted_saves.h"

#include "platform/file_io.h"

namespace km {

int recoverInterruptedSaves(const AppFolder& app) {
    int removed = 0;
    for (const char* folder : {"ziyuan", "hx", "xtmb", "user", "temp"})
        removed += removeLeftoverTemporaries(app.folder(folder));
    return removed;
}

} // namespace km
