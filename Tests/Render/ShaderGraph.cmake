target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShaderGraph/ShaderGraphGenerator.cpp
)
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShaderGraph/ShaderFxGraph.cpp
)
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShaderGraph/ShaderGraphNodes.cpp
)
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShaderGraph/File2dGraphNode.cpp
)
