# Animated meshes: the animated mesh object.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedMeshGo.cpp
)
