# Off-mesh links: the link a mesh holds and hands to its tile builds, the
# level component that places one and the basic level object that opens and
# closes it.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourOffMeshLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourOffMeshLinkGo.cpp
)
