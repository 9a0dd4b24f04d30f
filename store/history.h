#pragma once
// Undo and redo along numbered snapshots "temp/huifuN.ini" (section "hxN", 62 keys, full paths).
#include <string>

#include "compose/app_folder.h"
#include "compose/portrait.h"
#include "platform/result.h"

namespace km {

class History {
  public:
    explicit History(const AppFolder& app) : app_(app) {}

    int position() const { return P_; } // P
    int top() const { return T_; }      // T
    bool canUndo() const { return undoEnabled_; }
    bool canRedo() const { return redoEnabled_; }

    // huifu_baochun: P := P + 1; T := P; write snapshot P; enable undo.
    Status huifu_baochun(const Slots& s);

    enum class Step {
        Disabled, // the button was disabled: nothing happened
        Stopped,  // the button state changed but nothing is restored
        Restored, // the slots were replaced by snapshot P; the caller recomposes
    };
    // Undo: enable redo; P := P - 1; at 0 disable undo and stop; at 1 disable undo; restore P.
    Step undo(Slots& s, std::string* error = nullptr);
    // Redo: enable undo; at T = P disable redo and stop; P := P + 1; restore P.
    Step redo(Slots& s, std::string* error = nullptr);

    // After a crash: continues the history whose last snapshot is n (from the temporary folder
    // of the run that crashed): s := snapshot n, P := T := n, undo enabled, redo disabled.
    // Fails, changing nothing, when snapshot n cannot be read.
    Status resume(int n, Slots& s);

    std::string snapshotPath(int n) const;
    // Reads snapshot n into s (file keys as full paths). Fails, changing nothing, when missing.
    Status restore(int n, Slots& s) const;

    // Exit clean-up: deletes every file of the temporary folder (not subfolders).
    int deleteTemporaryFiles() const;

  private:
    const AppFolder& app_;
    int P_ = 0;
    int T_ = 0;
    bool undoEnabled_ = false;
    bool redoEnabled_ = false;
};

} // namespace km
