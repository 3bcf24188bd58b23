# Sampling animation tracks into poses against a flat loop doing the same
# binary search, slerp and lerp.
tarn_bench(BenchAnimation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnimationBench.cpp
  MODULES Render)
