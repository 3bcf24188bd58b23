# Matrix products, inverses and point transforms against glm; YUV picture conversion.
tarn_bench(BenchMatrix SOURCES ${CMAKE_CURRENT_LIST_DIR}/MatrixBench.cpp MODULES Math)
