target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/2dGraph.cpp
)
