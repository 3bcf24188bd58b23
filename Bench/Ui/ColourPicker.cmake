# The colour pick window's palette recompute beside a plain serial loop of
# the same HSV to RGBA conversions, and its GL upload measured apart.
tarn_bench(BenchColourPicker SOURCES ${CMAKE_CURRENT_LIST_DIR}/ColourPickerBench.cpp MODULES GlEngine Ui)
target_include_directories(BenchColourPicker PRIVATE ${TARN_ROOT}/Tests)
target_compile_definitions(BenchColourPicker PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
