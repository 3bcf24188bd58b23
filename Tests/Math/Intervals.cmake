target_sources(TestMath PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Interval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rect.cpp
)
