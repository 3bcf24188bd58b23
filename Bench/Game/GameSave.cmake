tarn_bench(BenchGameSave SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameSaveBench.cpp MODULES Engine)
