tarn_bench(BenchGameTests SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameTestsBench.cpp MODULES Engine)
