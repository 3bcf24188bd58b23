# The screen-space blocs (occlusion, indirect light, one-pass depth of
# field, distortion) on Mesa beside their passes as bare GL draws and a
# trivial pass.
tarn_bench(BenchScreenSpaceBlocs SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenSpaceBlocsBench.cpp MODULES GlEngine Render)
target_compile_definitions(BenchScreenSpaceBlocs PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
