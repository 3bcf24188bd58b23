# Timers, smooth values and value animations in the scene's phases, beside
# a vector of the same records with virtual calls and std::function sinks.
tarn_bench(BenchEntityTime
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntityTimeBench.cpp
  MODULES GameEntity)
