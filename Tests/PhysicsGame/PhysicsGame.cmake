# The physics level objects and components on the headless scene runner;
# the sample hero's frame on real GL.
target_sources(TestPhysicsGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsGameEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsGameDefinitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicCharacterGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicTerrainGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoCptStaticShapeList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaticColMeshGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicStaticGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StaticWallGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicDynamicBoxGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformAttach.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicCamGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicHeroGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SampleHeroFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MergeMeshCookConfigGo.cpp
)
