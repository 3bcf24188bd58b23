tarn_bench(BenchAudioRuntime SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchAudioRuntime.cpp MODULES AudioRuntime)
target_compile_definitions(BenchAudioRuntime PRIVATE TARN_AUDIO_DATA="${TARN_ROOT}/Tests/AudioRuntime/Data")
tarn_bench(BenchAudioEvents SOURCES ${CMAKE_CURRENT_LIST_DIR}/BenchAudioEvents.cpp MODULES AudioRuntime)
