# Entities that spawn, place and switch others.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Spawning/SpawningBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawning/SpawningLocators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawning/SpawningRebuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawning/SpawningSectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawning/SpawningSpawner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawning/SpawningTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawning/SpawningValues.cpp
)
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Spawning/SpawningLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawning/SpawningLevelTypes.cpp
)
