// The Studio's decoration steps: the layer changes in retouch/decoration, then the recomposition.
#include "compose/studio.h"

namespace km {

void Studio::chooseMark(int group, int index) {
    if (group < 0 || group >= kMarkGroups || index < 0 || index >= kMarksPerGroup)
        return;
    decoration_.mark = markOf(app_, group, index);
}

void Studio::choosePartialClear() {
    decoration_.mark = partialClearMark(app_);
}

bool Studio::decorationTakesCanvas() const {
    // The eraser places through the same dispatch, so a canvas tool never acts on its clicks.
    return (decoration_.mode && decoration_.windowOpen) || decoration_.eraser;
}

Status Studio::xiushiPlace(double x, double y) {
    const Status s = report(placeMark(app_, canvas_, decoration_, x, y));
    if (s)
        recompose();
    return s;
}

bool Studio::xiushiStep(bool forward) {
    std::string warning;
    const bool acted = forward ? redoDecoration(app_, canvas_, decoration_, warning)
                               : undoDecoration(app_, canvas_, decoration_, warning);
    report(Status::success(), warning);
    if (acted)
        recompose();
    return acted;
}

bool Studio::chexiao_hecheng() {
    return xiushiStep(false);
}

bool Studio::xiushiRedo() {
    return xiushiStep(true);
}

void Studio::xiushiClear() {
    clearDecorations(canvas_, decoration_);
    recompose();
}

void Studio::xiushiWindowLoaded() {
    decoration_.windowOpen = true;
    decoration_.undoEnabled = false;
    decoration_.redoEnabled = false;
}

void Studio::xiushiWindowUnloaded() {
    decoration_.windowOpen = false;
}

void Studio::resetDecorationHistory() {
    km::resetDecorationHistory(decoration_);
}

} // namespace km
