target_sources(TestSerialization PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SerializationSamples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationFormats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerializationVersions.cpp
)
