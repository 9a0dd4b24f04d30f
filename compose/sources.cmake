list(APPEND KM_CORE_SOURCES
  compose/category.cpp
  compose/app_folder.cpp
  compose/portrait.cpp
  compose/feature_image.cpp
  compose/layers.cpp
  compose/compositor.cpp
  compose/random_choice.cpp
)
