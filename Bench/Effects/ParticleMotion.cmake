# The noise and physic collision effectors beside references doing the same
# work: noise calls over arrays, raw Bullet ray tests of the same segments.
tarn_bench(BenchParticleMotion SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticleMotionBench.cpp MODULES Render Bullet)
