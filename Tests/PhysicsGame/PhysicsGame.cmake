# The physics level objects and components on the headless scene runner.
target_sources(TestPhysicsGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsGameEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsGameDefinitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicCharacterGoCpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicTerrainGo.cpp
)
