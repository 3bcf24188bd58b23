target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ControlPart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLibDefinitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoCptVirtualStick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MatrixGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlacedGoTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlatformProfileSelector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PosRotGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptParameter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Spawner.cpp
)
