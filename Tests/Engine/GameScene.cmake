# The scene, levels and delayed game calls, with their test level objects.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Calls/DelayedGameCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/GameLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/GameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameSceneTestObjects.cpp
)
