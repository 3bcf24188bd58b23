# Intervals (with the three-state boolean) and rectangles.
target_sources(Math PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oInterval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRect.cpp
)
