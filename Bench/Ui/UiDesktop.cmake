# A desktop of 256 widgets on one atlas, routed and drawn through the window
# tree on Mesa, beside the same quads and texts sent straight to the GL 2D
# module.
tarn_bench(BenchUiDesktop SOURCES ${CMAKE_CURRENT_LIST_DIR}/UiDesktopBench.cpp MODULES GlEngine Ui)
target_include_directories(BenchUiDesktop PRIVATE ${TARN_ROOT}/Tests)
target_compile_definitions(BenchUiDesktop PRIVATE TARN_RESOURCES="${TARN_ROOT}/TarnResources")
