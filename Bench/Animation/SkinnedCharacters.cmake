# 100 skinned characters of 60 bones through the view layer on Mesa, beside
# the same program and buffers driven by hand.
tarn_bench(BenchSkinnedCharacters SOURCES ${CMAKE_CURRENT_LIST_DIR}/SkinnedCharactersBench.cpp MODULES GlEngine)
target_compile_definitions(BenchSkinnedCharacters PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
