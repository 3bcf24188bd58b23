# The game scene with its registry of heroes, what the game's objects ask of it, the labels of
# the game's physics flags, its triangle builder of navigation tiles and the windowless scene that gathers them.
target_sources(Tarn PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameSceneHeroes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7GameSceneSaves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7Heroes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7PhysicsUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7DetourTriangleBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oK7NavigationScene.cpp
)
