target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SceneGraphEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneGraphNodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneGraphUpdate.cpp
)
