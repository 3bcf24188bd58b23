# The volume detectors' step over 1,000 detectors of two targets each,
# beside a plain loop of the same point-in-oriented-box tests.
tarn_bench(BenchDetector SOURCES ${CMAKE_CURRENT_LIST_DIR}/DetectorBench.cpp MODULES Game)
