# Entities that spawn, place and switch others: graphic-object locators and
# the entity 3D locator, the entity-spawner, spawner-value and despawn components, entity sectors, the
# activate-component cinematic block and the nav-mesh rebuilder.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oActivateEntityCpntCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntEntitySpawner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntNavMeshRebuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntSpawnerValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntitySector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityLocators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSpawningDraw.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oSpawningDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
