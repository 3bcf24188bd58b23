# The level-object library: placed objects, detectors, the virtual stick,
# the spawner base, the controller priority list, the platform-profile set,
# script parameters and the library's common definitions.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oControlPart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetectorGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptVirtualStick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameLibDefinitions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMatrixGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPlacedGoDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPlatformProfileSelector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPosRotGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oScriptParameter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSpawner.cpp
)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oPlacedGoDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
