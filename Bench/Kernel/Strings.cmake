# String figures: appending characters, short texts and formatted numbers to
# the engine's owning string against std::string.
tarn_bench(BenchStrings SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchStrings.cpp MODULES Kernel)
