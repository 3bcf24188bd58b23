# The lightmap baker's geometry: segment visibility through an octree of scene
# triangles, and the packing region, lumel maps and projection helpers of the
# chart builder.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oLmGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmLumelMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmRayCast.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLmRegion.cpp
)
