# One crowd step of 128 agents on an untiled mesh beside dtCrowd::update.
tarn_bench(BenchDetourCrowd SOURCES ${CMAKE_CURRENT_LIST_DIR}/DetourCrowd.cpp MODULES Detour)
