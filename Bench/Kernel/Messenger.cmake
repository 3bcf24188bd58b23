tarn_bench(BenchMessenger SOURCES ${CMAKE_CURRENT_LIST_DIR}/MessengerBench.cpp MODULES Basis)
