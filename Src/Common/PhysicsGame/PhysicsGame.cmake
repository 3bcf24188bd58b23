# The physics level objects and components: the "Physics" editor category
# and the module's start-up hooks, the character component, the terrain
# collision object and its component, collision meshes.
target_sources(PhysicsGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicsGameDefinitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicCharacterGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicTerrainGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCollisionMesh.cpp
)
