# The game pipeline's post chain (distortion and depth-of-field copies,
# bloom, colour grading, gamma) on Mesa beside the same passes as bare GL
# draws.
tarn_bench(BenchPostChain SOURCES ${CMAKE_CURRENT_LIST_DIR}/PostChainBench.cpp MODULES GlEngine Tarn)
target_include_directories(BenchPostChain PRIVATE ${TARN_ROOT}/Tests)
target_compile_definitions(BenchPostChain PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
