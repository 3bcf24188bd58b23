# Positioning-node detections beside a brute-force scan of the same nodes,
# and the sight polygon among many occluder segments.
tarn_bench(BenchGpnDetectors
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/GpnDetectors.cpp
  MODULES GameEntity)
