tarn_bench(BenchAudioFMod SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchAudioFMod.cpp MODULES AudioFMod)
tarn_bench(BenchFModEvents SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchFModEvents.cpp MODULES AudioFMod)
