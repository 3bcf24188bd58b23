# Shader graphs to source: the generator and its output, the pixel-shader,
# post-effect and vertex graph programs, file nodes with the shader-graph
# library, and the built-in code nodes.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dGraphOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFile2dGraphNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderFxGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShaderGraphNodes.cpp
)
