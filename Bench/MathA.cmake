# Matrix products, inverses and point transforms against glm; YUV picture conversion.
tarn_bench(BenchMathA SOURCES ${CMAKE_CURRENT_LIST_DIR}/MathABench.cpp MODULES Math)
