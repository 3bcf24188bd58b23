# The colour ramp, alpha ramp, size ramp and self rotation over a tank beside
# a structure-of-arrays loop applying the same four from samples.
tarn_bench(BenchParticleLooks SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParticleLooksBench.cpp MODULES Render)
