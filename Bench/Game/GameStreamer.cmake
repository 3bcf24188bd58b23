# The streamer switching chapters beside loading one chapter alone.
tarn_bench(BenchGameStreamer SOURCES ${CMAKE_CURRENT_LIST_DIR}/GameStreamerBench.cpp MODULES Engine)
