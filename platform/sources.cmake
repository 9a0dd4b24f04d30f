list(APPEND KM_CORE_SOURCES
  platform/blend.cpp
  platform/bmp.cpp
  platform/ini.cpp
  platform/dirlist.cpp
  platform/random.cpp
)
