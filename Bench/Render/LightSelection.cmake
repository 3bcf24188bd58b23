# Per-primitive light selection against 128 omni lights beside a plain loop
# over the same spheres.
tarn_bench(BenchLightSelection SOURCES ${CMAKE_CURRENT_LIST_DIR}/LightSelectionBench.cpp MODULES Render)
