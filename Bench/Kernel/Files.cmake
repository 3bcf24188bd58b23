tarn_bench(BenchFiles SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchFiles.cpp MODULES Files)
