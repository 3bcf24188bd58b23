target_sources(TestMath PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MathBInterval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathBRect.cpp
)
