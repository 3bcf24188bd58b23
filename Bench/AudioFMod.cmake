tarn_bench(BenchAudioFMod SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchAudioFMod.cpp MODULES AudioFMod)
