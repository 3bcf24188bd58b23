tarn_bench(BenchEnginePacing SOURCES ${CMAKE_CURRENT_LIST_DIR}/EnginePacing.cpp MODULES Engine)
