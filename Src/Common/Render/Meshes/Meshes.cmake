# Mesh buffers, meshes and geometries with their locators, skeletons and poses, shapes computed at
# run time and the lightmap settings record.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAnimKey.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLocator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMeshBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oProceduralMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSkeleton.cpp
)
