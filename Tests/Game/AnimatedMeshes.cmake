# Animated meshes: the animated mesh object, the geometry animation
# components and the basic animated mesh.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedMeshGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BasicAnimatedMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoCptGeometryAnim.cpp
)
