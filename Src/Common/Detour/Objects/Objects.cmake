# The level objects that bring navigation meshes and their tiles into a level.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourNavMeshGo.cpp
)
