# Particle billboard rebuilds of 1k to 100k particles per orientation type
# against a memcpy of the bytes they write and against the scalar and SSE2
# paths, and the distance sort against
# std::sort of the same keys.
tarn_bench(BenchParticleBillboards SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticleBillboardsBench.cpp MODULES Render)
