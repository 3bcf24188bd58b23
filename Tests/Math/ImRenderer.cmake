target_sources(TestMath PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ImRenderer.cpp
)
