tarn_bench(BenchResource SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchResource.cpp MODULES Resource)
