# Sampling animation tracks into poses against a flat loop doing the same
# binary search, slerp and lerp.
tarn_bench(BenchAnimation
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnimationBench.cpp
  MODULES Render)
# Evaluation and cross-fading nodes against flat loops sampling the same
# tracks (and slerping per bone).
tarn_bench(BenchAnimNode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnimNodeBench.cpp
  MODULES Render)
