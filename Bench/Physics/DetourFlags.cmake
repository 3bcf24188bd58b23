# Run-time area-flag changes at the polygon cap beside Detour's polygon query
# and a flag loop; the marks' re-application after a tile swap.
tarn_bench(BenchDetourFlags SOURCES ${CMAKE_CURRENT_LIST_DIR}/DetourFlags.cpp MODULES Detour)
