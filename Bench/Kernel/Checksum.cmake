# CRC-32 throughput against zlib.
tarn_bench(BenchChecksum SOURCES ${CMAKE_CURRENT_LIST_DIR}/ChecksumBench.cpp MODULES Kernel LIBS z)
