# Qt window files of this folder (the rest is core).
list(APPEND KM_UI_SOURCES
)
# The skin-tone pass is one long pixel loop that the compiler vectorises only at -O3.
set_source_files_properties(${CMAKE_SOURCE_DIR}/retouch/skin_tone.cpp PROPERTIES COMPILE_OPTIONS -O3)
