list(APPEND KM_CORE_SOURCES
  store/record.cpp
  store/portrait_store.cpp
  store/history.cpp
)
