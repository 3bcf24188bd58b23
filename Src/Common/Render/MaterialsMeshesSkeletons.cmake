# Materials and their overrides, skeletons and poses, mesh buffers, meshes
# and geometries with their locators, and the lightmap settings record.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAnimKey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSkeleton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLocator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMaterial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMeshBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGeometry.cpp
)
