target_sources(Serialization PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oSerializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTextSerializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oBinarySerializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSerializableBases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oReflectionSerialization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSynchronizable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSerializableCall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSharedStringSerialize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oValueTypeSerialize.cpp
)
if(TARN_FUZZ)
  target_compile_options(Serialization PRIVATE -fsanitize=fuzzer-no-link)
endif()
