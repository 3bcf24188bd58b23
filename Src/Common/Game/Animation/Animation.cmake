# Animated meshes in levels: the animated mesh object and its state.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAnimatedMeshGo.cpp
)
