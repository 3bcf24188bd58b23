# A level of entity spawners loaded and started beside the same level of dummies.
tarn_bench(BenchGameEntitySpawner
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameEntitySpawnerBench.cpp
  MODULES GameEntity)
