# A menu-like 2D frame (backdrop, nine-slice buttons, icons and labels)
# through the 2D render module, against the same quads handed to the back
# end by hand once per texture-and-blend run.
tarn_bench(BenchRender2d SOURCES ${CMAKE_CURRENT_LIST_DIR}/Render2dMenuFrame.cpp MODULES Render)
target_include_directories(BenchRender2d PRIVATE ${TARN_ROOT}/Tests)
