tarn_bench(BenchGoComponents SOURCES ${CMAKE_CURRENT_LIST_DIR}/GoComponentsBench.cpp MODULES Engine)
