tarn_bench(BenchMathB SOURCES ${CMAKE_CURRENT_LIST_DIR}/MathBCrc.cpp MODULES Kernel LIBS z)
