# The mesh particle renderer's instanced Render beside a loop building the
# same instance arrays from SoA arrays, and the sub-effect renderer's
# synchronisation over a tank whose particles move slots.
tarn_bench(BenchParticleRenderers SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticleRenderersBench.cpp MODULES Render)
