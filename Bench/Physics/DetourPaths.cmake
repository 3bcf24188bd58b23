# Path requests over a baked mesh beside Detour's nearest-polygon, path and
# corner searches called directly; tile rebuild latency through the world.
tarn_bench(BenchDetourPaths SOURCES ${CMAKE_CURRENT_LIST_DIR}/DetourPaths.cpp MODULES Detour)
