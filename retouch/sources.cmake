list(APPEND KM_CORE_SOURCES
  retouch/skin_mask.cpp
  retouch/sketch.cpp
)
