tarn_bench(BenchSaves SOURCES ${CMAKE_CURRENT_LIST_DIR}/SavesBench.cpp MODULES Game Engine Tarn)
