# Qt window files of this folder (the rest is core).
list(APPEND KM_UI_SOURCES
  app/artwork.cpp
  app/button_pattern.cpp
  app/canvas_view.cpp
  app/choice_button.cpp
  app/choice_dialog.cpp
  app/frmguanbi.cpp
  app/frmkaishi.cpp
  app/frmsplash.cpp
  app/frmzjm.cpp
  app/frmzjm_category.cpp
  app/frmzjm_commands.cpp
  app/frmzjm_layout.cpp
  app/frmzjm_shell.cpp
  app/frmzjm_slots.cpp
  app/image_control.cpp
)
