/*
 * Moves a position P over numbered snapshot files, with T the newest one redo can reach.
 * huifu_baochun writes P + 1 and makes it the top, cutting off any redo branch; undo and redo step
 * P and restore that file into the slots, rolling P and the button flags back when the read fails.
 * resume restarts from a crash snapshot; all three read through restore.
 */
#include "store/history.h"

#include <string>

#include "platform/dirlist.h"
#include "platform/ini.h"
#include "store/record.h"

namespace km {

namespace {

std::string sectionName(int n) {
    return "hx" + std::to_string(n);
}

} // namespace

std::string History::snapshotPath(int n) const {
    return app_.file("temp", "huifu" + std::to_string(n) + ".ini");
}

Status History::huifu_baochun(const Slots& s) {
    const int next = P_ + 1;
    ensureFolder(app_.tempFolder());
    // A fresh document: a file left by an earlier run under this number is replaced whole.
    IniDocument doc = IniDocument::fromBytes({});
    Status st = writeRecord(doc, sectionName(next), s, FileValues::FullPath);
    if (st)
        st = doc.save(snapshotPath(next));
    if (!st)
        return Status::failure("无法保存撤消记录 " + snapshotPath(next) + "：" + st.message);
    // Only a written snapshot moves the history, so P always names a file that exists.
    P_ = next;
    T_ = P_;
    undoEnabled_ = true;
    return Status::success();
}

History::Step History::undo(Slots& s, std::string* error) {
    if (!undoEnabled_)
        return Step::Disabled;
    const bool redoBefore = redoEnabled_;
    redoEnabled_ = true;
    --P_;
    // At 0 nothing precedes the first snapshot: nothing is restored, but redo is now on and P = 0,
    // so the next redo restores snapshot 1.
    if (P_ == 0) {
        undoEnabled_ = false;
        return Step::Stopped;
    }
    // Snapshot 1 is the oldest, so undo stops here: P 3 -> 2 keeps undo on, 2 -> 1 turns it off.
    if (P_ == 1)
        undoEnabled_ = false;
    if (Status st = restore(P_, s); !st) {
        // The slots still match snapshot P + 1: step back so the buttons stay truthful.
        ++P_;
        undoEnabled_ = true;
        redoEnabled_ = redoBefore;
        if (error)
            *error = st.message;
        return Step::Stopped;
    }
    return Step::Restored;
}

History::Step History::redo(Slots& s, std::string* error) {
    if (!redoEnabled_)
        return Step::Disabled;
    const bool undoBefore = undoEnabled_;
    undoEnabled_ = true;
    // T = P means there is no newer snapshot; the redo button turns off on this press rather than
    // after the last restore.
    if (T_ == P_) {
        redoEnabled_ = false;
        return Step::Stopped;
    }
    ++P_;
    if (Status st = restore(P_, s); !st) {
        --P_;
        undoEnabled_ = undoBefore;
        if (error)
            *error = st.message;
        return Step::Stopped;
    }
    return Step::Restored;
}

Status History::resume(int n, Slots& s) {
    if (n < 1)
        return Status::failure("没有可恢复的撤消记录");
    if (Status st = restore(n, s); !st)
        return st;
    // T = n as well, so snapshots above n are out of redo's reach.
    P_ = T_ = n;
    undoEnabled_ = true;
    redoEnabled_ = false;
    return Status::success();
}

Status History::restore(int n, Slots& s) const {
    const std::string path = snapshotPath(n);
    Result<IniDocument> doc = IniDocument::load(path, kMaxPortraitFileBytes);
    if (!doc)
        return Status::failure("无法读取撤消记录 " + path + "：" + doc.error());
    if (!doc->hasSection(sectionName(n)))
        return Status::failure("撤消记录丢失：" + path);
    s = readRecord(*doc, sectionName(n), FileValues::FullPath, app_);
    return Status::success();
}

int History::deleteTemporaryFiles() const {
    return deleteFiles(app_.tempFolder(), "*");
}

} // namespace km
