# The tiled navigation mesh, its tiles and their stored data, and the
# off-mesh links it holds.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourMeshTile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourNavMeshByTiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourNavMeshByTilesStored.cpp
)
