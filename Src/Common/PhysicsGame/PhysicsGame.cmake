# The physics level objects and components: the "Physics" editor category
# and the module's start-up hooks, the character component, the terrain
# collision object and its component, collision meshes, the static
# shape-list component, the static collision objects, walls, the dynamic
# box, platform attachment, the sample hero with its cameras, and the
# cook-time merge of a level's static meshes.
target_sources(PhysicsGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBasicCamGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBasicHeroGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicsGameDefinitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicCharacterGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicTerrainGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCollisionMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPlatformAttach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptStaticShapeList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStaticColMeshGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicStaticGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStaticWallGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPhysicDynamicBoxGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMergeMeshCookConfigGo.cpp
)
