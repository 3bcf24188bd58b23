# Tile data built from a 51k-triangle terrain beside the raw Recast pipeline
# and dtCreateNavMeshData on the same triangles and configuration.
tarn_bench(BenchDetourTileBuild SOURCES ${CMAKE_CURRENT_LIST_DIR}/DetourTileBuild.cpp MODULES Detour)
