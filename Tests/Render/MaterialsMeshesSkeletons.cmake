# Materials and overrides, skeletons and poses, mesh buffers, meshes,
# geometries and the lightmap settings record.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Skeleton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Material.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LmSettings.cpp
)
