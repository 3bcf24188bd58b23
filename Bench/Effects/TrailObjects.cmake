# The trail objects' step (ageing, feeding, ribbon build, dynamic upload) on
# the headless driver, beside a bare loop writing and uploading the same strips.
tarn_bench(BenchTrailObjects SOURCES ${CMAKE_CURRENT_LIST_DIR}/TrailObjectsBench.cpp MODULES GlEngine)
target_compile_definitions(BenchTrailObjects PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
