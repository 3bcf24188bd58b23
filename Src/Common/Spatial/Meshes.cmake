# CPU triangle meshes: vertex layers, the mesh container with its stored
# forms, builders, processing and queries (with the ray casts' tree), placed
# mesh sets and the quadric simplifier.
target_sources(Spatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oVertexLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTriangleMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTriangleMeshBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTriangleMeshProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTriangleMeshRayTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTriangleMeshInstances.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oQuadricSimplify.cpp
)
