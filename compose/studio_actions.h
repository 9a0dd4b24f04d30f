#pragma once
// ComposeActions carried out by the studio (the main window's machinery).
#include "compose/studio.h"
#include "compose/compose_actions.h"

namespace km {

class StudioActions : public ComposeActions {
  public:
    explicit StudioActions(Studio& studio) : studio_(studio) {}
    void recompose() override { studio_.recompose(); }
    void randomRecompose() override { studio_.huaban_hecheng(); }
    Status redraw(Category c) override { return studio_.redraw(c); }
    Status snapshot() override { return studio_.huifu_baochun(); }
    Status loadInitialTemplate() override { return studio_.CHUSHI_MOBAN(); }

  private:
    Studio& studio_;
};

} // namespace km
