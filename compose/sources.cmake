# Qt window files of this folder (the rest is core).
list(APPEND KM_UI_SOURCES
  compose/frm_tk.cpp
  compose/frm_tzsd.cpp
)
