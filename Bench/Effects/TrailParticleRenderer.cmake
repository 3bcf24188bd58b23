# The trail particle renderer's draw over a churning tank beside the same
# head updates kept in std::unordered_map.
tarn_bench(BenchTrailParticleRenderer SOURCES ${CMAKE_CURRENT_LIST_DIR}/TrailParticleRendererBench.cpp MODULES Render)
