# Lightmap segment visibility: rays through the octree against a loop over
# every triangle, on 10,000 triangles.
tarn_bench(BenchLightmap SOURCES ${CMAKE_CURRENT_LIST_DIR}/LightmapBench.cpp MODULES Render)
