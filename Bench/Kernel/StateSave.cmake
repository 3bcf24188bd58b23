tarn_bench(BenchStateSave SOURCES ${CMAKE_CURRENT_LIST_DIR}/StateSaveBench.cpp MODULES Engine)
