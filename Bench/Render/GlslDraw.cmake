# The GLSL module's draws and mesh-buffer installs on Mesa, beside hand-written GL.
tarn_bench(BenchGlslDraw SOURCES ${CMAKE_CURRENT_LIST_DIR}/GlslDrawBench.cpp MODULES GlEngine)
target_compile_definitions(BenchGlslDraw PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
