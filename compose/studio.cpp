/*
 * Ties the portrait state, canvas, history and compositor together and turns each user action into
 * a fixed sequence: compose, apply the sketch when sketchMode is set, then record through
 * history_.huifu_baochun where the action calls for it. Errors and compositor warnings gather in
 * messages_ until takeMessages hands them over.
 */
#include "compose/studio.h"

#include "retouch/sketch.h"
#include "store/portrait_store.h"

namespace km {

// Without a generator, the studio makes a clock-seeded one; the canvas starts in its load state.
Studio::Studio(AppFolder app, std::unique_ptr<Random> rng)
    : app_(std::move(app)),
      rng_(rng ? std::move(rng) : std::make_unique<SeededRandom>(SeededRandom::clockSeed())),
      canvas_(Canvas::atLoad()), history_(app_), compositor_(app_, portrait_, canvas_, *rng_) {}

void Studio::collectWarnings() {
    // Clearing after copying keeps each warning from being reported twice.
    for (const std::string& w : compositor_.warnings())
        messages_.push_back(w);
    compositor_.clearWarnings();
}

// Composes manually without the sketch pass; recompose adds that pass.
void Studio::huaban_hecheng1() {
    compositor_.composeManual();
    collectWarnings();
}

void Studio::huaban_hecheng() {
    compositor_.composeRandom();
    collectWarnings();
    if (portrait_.sketchMode)
        sumiao();
}

void Studio::sumiao() {
    km::sumiao(canvas_);
}

void Studio::recompose() {
    huaban_hecheng1();
    if (portrait_.sketchMode)
        sumiao();
}

// A warning is queued before the failure message, and the status is returned unchanged.
Status Studio::report(Status s, const std::string& warning) {
    if (!warning.empty())
        messages_.push_back(warning);
    if (!s)
        messages_.push_back(s.message);
    return s;
}

Status Studio::huifu_baochun() {
    return report(history_.huifu_baochun(portrait_.slots));
}

Status Studio::redraw(Category c) {
    compositor_.composeRedraw(c);
    collectWarnings();
    if (portrait_.sketchMode)
        sumiao();
    // The status returned is the history's, since composing reports only through messages.
    return huifu_baochun();
}

Status Studio::randomFace() {
    huaban_hecheng();
    return huifu_baochun();
}

Status Studio::CHUSHI_MOBAN() {
    const Status s = report(loadInitialTemplate(app_, portrait_, canvas_));
    if (s)
        resetDecorationHistory();
    return s;
}

Status Studio::linshi_bchx(const std::string& section) {
    return report(writeQuickSlot(app_, section, portrait_, canvas_));
}

Status Studio::linshi_dchx(const std::string& section) {
    std::string warning;
    // A failed read returns before the decoration history is reset, the canvas is recomposed or
    // anything is recorded.
    if (Status s = report(readQuickSlot(app_, section, portrait_, canvas_, warning), warning); !s)
        return s;
    resetDecorationHistory();
    recompose();
    return huifu_baochun();
}

Status Studio::openTemplate(const std::string& path) {
    std::string warning;
    const Status s = report(readTemplateFile(app_, path, portrait_, canvas_, warning), warning);
    if (s)
        resetDecorationHistory();
    return s;
}

History::Step Studio::undo() {
    std::string error;
    const History::Step step = history_.undo(portrait_.slots, &error);
    if (!error.empty())
        messages_.push_back(error);
    // Only a restored step changes the slots, so only then is the canvas recomposed.
    if (step == History::Step::Restored)
        recompose();
    return step;
}

History::Step Studio::redo() {
    std::string error;
    const History::Step step = history_.redo(portrait_.slots, &error);
    if (!error.empty())
        messages_.push_back(error);
    if (step == History::Step::Restored)
        recompose();
    return step;
}

void Studio::applyEffect(Effect e) {
    km::applyEffect(canvas_, e);
}

int Studio::gb() {
    return history_.deleteTemporaryFiles();
}

Status Studio::recoverFromCrash(int n) {
    // Works on a copy, so a failed resume leaves the current slots as they were. Unlike
    // linshi_dchx, the result is not passed to huifu_baochun.
    Slots slots = portrait_.slots;
    if (Status s = report(history_.resume(n, slots)); !s)
        return s;
    portrait_.slots = std::move(slots);
    recompose();
    return Status::success();
}

std::vector<std::string> Studio::takeMessages() {
    // Pending compositor warnings are gathered first, and the swap leaves messages_ empty.
    collectWarnings();
    std::vector<std::string> out;
    out.swap(messages_);
    return out;
}

} // namespace km
