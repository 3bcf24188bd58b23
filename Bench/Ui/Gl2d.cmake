# The GL 2D module's menu-like frame on Mesa, beside a hand-written GL loop
# with the same program.
tarn_bench(BenchGl2d SOURCES ${CMAKE_CURRENT_LIST_DIR}/Gl2dRenderModuleBench.cpp MODULES GlEngine)
target_include_directories(BenchGl2d PRIVATE ${TARN_ROOT}/Tests)
target_compile_definitions(BenchGl2d PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
