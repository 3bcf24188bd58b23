# The particle effect's serial step beside a structure-of-arrays loop doing
# the same work, and its parallel step over 1, 2 and 4 workers.
tarn_bench(BenchParticleEffect SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticleEffectBench.cpp MODULES Render)
