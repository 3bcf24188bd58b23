# The deferred PBR lights layer at 1280 x 720 on Mesa, in fill-rate units.
tarn_bench(BenchDeferredLights SOURCES ${CMAKE_CURRENT_LIST_DIR}/DeferredLightsBench.cpp MODULES GlEngine)
target_compile_definitions(BenchDeferredLights PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
