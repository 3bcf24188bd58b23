# The untiled navigation mesh and the crowd that moves agents over it.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourUntiledNavMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourCrowd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourUntiledNavMeshGo.cpp
)
