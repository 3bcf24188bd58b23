# Animatic geometry components (blend, draws, cinematic step, local to world)
# beside the same blend nodes driven directly.
tarn_bench(BenchAnimatic SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnimaticBench.cpp MODULES AnimaticGame)
