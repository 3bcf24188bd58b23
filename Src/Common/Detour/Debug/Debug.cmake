# Navigation debug drawing: the library's drawing through the debug
# renderer, tile states, polygons and bounding-volume trees.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourDebugDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDetourNavMeshDebugDraw.cpp
)
