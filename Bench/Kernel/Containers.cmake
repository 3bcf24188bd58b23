tarn_bench(BenchContainers SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchContainers.cpp MODULES Kernel)
