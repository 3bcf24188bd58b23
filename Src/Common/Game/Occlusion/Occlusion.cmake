# Culling by placed rectangles: the scene's occlusion context, whose culler a
# view layer takes, and the quad occluders that register with it.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oOcclusionSceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oQuadOccluderDraw.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oQuadOccluderDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
