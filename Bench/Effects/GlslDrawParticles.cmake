# Particle draws of the GLSL module (10k quads rebuilt at every draw) against
# a bare glBufferData stream of the same bytes, on the headless driver.
tarn_bench(BenchGlslDrawParticles SOURCES ${CMAKE_CURRENT_LIST_DIR}/GlslDrawParticlesBench.cpp MODULES GlEngine)
