# Building tile data: the build configuration, the triangle builder's output
# and the Recast pipeline with its masked area marking; the collectors that
# turn level shapes into builder output and the height-map generator.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourNavMeshConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourTriangleBuilderOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourBuildTileMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourGameCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourCollect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourCollectComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourHmGenerator.cpp
)
