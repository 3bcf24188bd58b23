# The scene, levels and delayed game calls, with their test level objects.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DelayedGameCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameSceneTestObjects.cpp
)
