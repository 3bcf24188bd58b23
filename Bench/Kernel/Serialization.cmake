tarn_bench(BenchSerialization SOURCES ${CMAKE_CURRENT_LIST_DIR}/SerializationBench.cpp MODULES Serialization)
