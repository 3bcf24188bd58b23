# The spawner base beside a standard-library reference doing the same work.
tarn_bench(BenchGameSpawner
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameSpawnerBench.cpp
  MODULES Game)
