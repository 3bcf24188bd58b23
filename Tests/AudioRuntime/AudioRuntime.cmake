target_sources(TestAudioRuntime PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntime3d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeBank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeBankCorpus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeBankCook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeDsp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeGroups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeMixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeNotices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeRealTime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeShippedBanks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fuzz/AudioBankFuzzEntry.cpp
)
# Replaces the global allocation operators: kept out of the unity batches.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeRealTime.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# libFuzzer target of the cooked bank reader (clang): -DTARN_FUZZ=ON.
if(TARN_FUZZ)
  add_executable(FuzzAudioBanks
    ${CMAKE_CURRENT_LIST_DIR}/Fuzz/AudioBankFuzz.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Fuzz/AudioBankFuzzEntry.cpp)
  target_include_directories(FuzzAudioBanks PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${TARN_ROOT}/Tests)
  target_compile_definitions(FuzzAudioBanks PRIVATE TARN_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/Data")
  target_compile_options(FuzzAudioBanks PRIVATE -fsanitize=fuzzer)
  target_link_options(FuzzAudioBanks PRIVATE -fsanitize=fuzzer)
  tarn_link_modules(FuzzAudioBanks AudioRuntime)
endif()
