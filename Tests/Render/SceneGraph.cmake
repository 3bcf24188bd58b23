target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Scene/SceneGraphEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/3dGraphNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/SceneGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/SceneGraphRenderCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/RenderCullers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/WorldLocator.cpp
)
