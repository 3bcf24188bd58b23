# Lightmap segment visibility: rays through the octree against a loop over
# every triangle, on 10,000 triangles; the baker's emitter build through its
# grid against the walk over every pair.
tarn_bench(BenchLightmap SOURCES ${CMAKE_CURRENT_LIST_DIR}/LightmapBench.cpp MODULES Render)
