# Animated meshes: the animated mesh object and the geometry animation components.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimatedMeshGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoCptGeometryAnim.cpp
)
