target_sources(TestSerialization PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SerializationEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationSamples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationFormats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationVersions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationCorpus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationOwnership.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationObjectLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationHandTyped.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationReflected.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fuzz/SerializationFuzzEntry.cpp
)
target_include_directories(TestSerialization PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# libFuzzer targets of the two readers (clang): -DTARN_FUZZ=ON.
if(TARN_FUZZ)
  foreach(kind Text Binary)
    add_executable(FuzzSerialization${kind}
      ${CMAKE_CURRENT_LIST_DIR}/Fuzz/SerializationFuzz${kind}.cpp
      ${CMAKE_CURRENT_LIST_DIR}/Fuzz/SerializationFuzzEntry.cpp
      ${CMAKE_CURRENT_LIST_DIR}/SerializationSamples.cpp)
    target_include_directories(FuzzSerialization${kind} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${TARN_ROOT}/Tests)
    target_compile_options(FuzzSerialization${kind} PRIVATE -fsanitize=fuzzer)
    target_link_options(FuzzSerialization${kind} PRIVATE -fsanitize=fuzzer)
    tarn_link_modules(FuzzSerialization${kind} Serialization)
  endforeach()
endif()
