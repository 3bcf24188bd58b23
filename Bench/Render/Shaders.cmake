# Shader parameter look-ups and graphics-id hashing against the standard
# containers and zlib; GLSL builds against program-binary cache hits and
# built-in draws on Mesa.
tarn_bench(BenchShaderParams SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShaderParamsBench.cpp MODULES Render LIBS z)
tarn_bench(BenchGlsl SOURCES ${CMAKE_CURRENT_LIST_DIR}/GlslBench.cpp MODULES GlEngine)
target_compile_definitions(BenchGlsl PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
