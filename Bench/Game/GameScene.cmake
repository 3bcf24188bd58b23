# The scene's level changes and the delayed-call step, each beside a
# standard-library reference doing the same work.
tarn_bench(BenchGameScene
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameSceneBench.cpp
  MODULES Engine)
