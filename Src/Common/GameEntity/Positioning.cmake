# The scene's positioning-node service: one root of positioning nodes per
# positioning world, reshaped once per frame; the node component that makes
# an entity findable, and the detectors with their traversers that find.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGpnSceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/oEntityCpntGpn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/oGpnDetectorTraversers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/oEntityCpntGpnDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/oGpnDebugDraw.cpp
)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/Positioning/oGpnDebugDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
