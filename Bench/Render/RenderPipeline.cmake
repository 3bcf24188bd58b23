# The render pipeline's bloom graph on Mesa, beside its fill-rate bound.
tarn_bench(BenchRenderPipeline SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderPipelineBench.cpp MODULES GlEngine)
target_compile_definitions(BenchRenderPipeline PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
