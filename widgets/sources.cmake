# Qt files of this folder (the rest is the slider's core model).
list(APPEND KM_UI_SOURCES
  widgets/rux_slider.cpp
  widgets/slider_art.cpp
  widgets/main_sliders.cpp
)
