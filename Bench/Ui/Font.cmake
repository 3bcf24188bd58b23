# Text layout: oCFont::BuildRects of ASCII text beside a loop doing the same
# glyph lookup and quad fill, and DrawString's steady allocations.
tarn_bench(BenchFont SOURCES ${CMAKE_CURRENT_LIST_DIR}/FontLayoutBench.cpp MODULES Render)
target_include_directories(BenchFont PRIVATE ${TARN_ROOT}/Tests)
