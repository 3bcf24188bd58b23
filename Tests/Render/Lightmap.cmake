# The lightmap baker with its golden cube, and its geometry: charts, lumel
# maps and edge collapses of meshes, segment visibility through the octree,
# the packing region, lumel maps and the shared axis and barycentric helpers.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Lightmap/LmBaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lightmap/LmGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lightmap/LmLumelMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lightmap/LmMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lightmap/LmMeshCollapse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lightmap/LmRayCast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lightmap/LmRegion.cpp
)
