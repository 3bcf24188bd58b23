# Line of sight: the scene's occluder tree, the sight polygon shown as a fan
# on the ground, and the occluder outlines that block it.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oLosSceneContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntLineOfSight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntLosOccluder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLosDebugDraw.cpp
)
# The immediate renderer's header and the resource headers do not mix.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oLosDebugDraw.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
