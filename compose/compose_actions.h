#pragma once
// The main window's recomposition procedures as the condition and category logic call them,
// so that logic can run against the real portrait machinery or a recording stand-in.
#include "compose/category.h"
#include "platform/result.h"

namespace km {

class ComposeActions {
  public:
    virtual ~ComposeActions() = default;
    // huaban_hecheng1, then sumiao when sketch mode is on. No snapshot.
    virtual void recompose() = 0;
    // huaban_hecheng: fresh random images for the face categories whose keep flag is clear,
    // then sumiao when sketch mode is on. No snapshot.
    virtual void randomRecompose() = 0;
    // One new random image of c, recomposed in the re-draw order, sketch, snapshot.
    virtual Status redraw(Category c) = 0;
    // huifu_baochun.
    virtual Status snapshot() = 0;
    // CHUSHI_MOBAN: the initial template into the slots.
    virtual Status loadInitialTemplate() = 0;
};

} // namespace km
