# EvalAt of ramps and EvalAtLinear of control-point curves.
tarn_bench(BenchCurves SOURCES ${CMAKE_CURRENT_LIST_DIR}/CurvesBench.cpp MODULES Math)
