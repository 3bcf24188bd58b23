# Animated meshes in levels: the animated mesh object and its state, and
# the basic animated mesh an owner drives.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAnimatedMeshGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBasicAnimatedMesh.cpp
)
