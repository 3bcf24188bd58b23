tarn_bench(BenchGameObjects SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameObjectsBench.cpp MODULES Engine)
