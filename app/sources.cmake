list(APPEND KM_CORE_SOURCES
  app/studio.cpp
)
