target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Shaders/2dGraph.cpp
)
