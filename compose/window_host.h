#pragma once
// What the browser and conditions windows ask of the main window beyond the studio: showing
// the recomposed portrait, the keep check boxes and the sliders, the category marks and the
// status line.
#include <string>

#include "compose/adjust.h"

namespace km {

class WindowHost {
  public:
    virtual ~WindowHost() = default;
    // The studio recomposed or took a snapshot: show the canvas, history and its messages.
    virtual void portraitChanged() = 0;
    virtual void keepFlagsChanged() = 0;
    // Moves the four sliders' thumbs (no release follows).
    virtual void setSliderValues(const SliderValues& values) = 0;
    // Forgets the current category, so its button opens the browser again.
    virtual void clearCurrentCategory() = 0;
    virtual void showMessage(const std::string& text) = 0;
};

} // namespace km
