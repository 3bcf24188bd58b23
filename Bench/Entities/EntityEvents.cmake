# Named events through listeners and the messenger beside a std::function
# queue; delegate calls beside direct calls.
tarn_bench(BenchEntityEvents
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntityEventsBench.cpp
  MODULES GameEntity)
