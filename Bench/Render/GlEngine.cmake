tarn_bench(BenchGlEngineFrame SOURCES ${CMAKE_CURRENT_LIST_DIR}/GlEngineFrame.cpp MODULES GlEngine)
