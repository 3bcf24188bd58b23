# Crowd avoidance (around queries and velocity obstacles) beside a hashed-grid
# reference over flat arrays; scoring alone; line-of-sight casts.
tarn_bench(BenchSteering SOURCES ${CMAKE_CURRENT_LIST_DIR}/SteeringCrowd.cpp MODULES Spatial)
