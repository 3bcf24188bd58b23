target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SceneGraphEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/3dGraphNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneGraph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneGraphRenderCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderCullers.cpp
)
