# The lightmap baker (patches lit, occluded and exchanging light, baked into
# pictures) and its geometry: meshes cut into charts with lightmap UVs and
# lumel maps (and their edge-collapse records), segment visibility through an
# octree of scene triangles, the packing region and projection helpers.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oLmBaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmLumelMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmMeshCollapse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmRayCast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmRegion.cpp
)
