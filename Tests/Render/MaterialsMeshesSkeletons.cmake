# Materials and overrides, skeletons and poses (and what they do with a
# whole animation), mesh buffers, meshes,
# geometries and the lightmap settings record.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Meshes/Skeleton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Meshes/SkeletonAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Meshes/MeshBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Meshes/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Materials/Material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Meshes/LmSettings.cpp
)
