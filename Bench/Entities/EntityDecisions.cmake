# Listening testers and boolean selectors under a value changing every
# frame, beside std::function comparisons and a std::deque of switches.
tarn_bench(BenchEntityDecisions
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EntityDecisionsBench.cpp
  MODULES GameEntity)
