# Draw-primitive batches beside a plain loop over the same records, and the
# batch's distance sort beside std::sort on the same keys.
tarn_bench(BenchDrawPrimitives SOURCES ${CMAKE_CURRENT_LIST_DIR}/DrawPrimitivesBench.cpp MODULES Render)
