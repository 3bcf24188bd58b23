target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Checksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HashId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UniqueId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SharedString.cpp
)
# zlib is the reference the CRC-32 is checked against; only the test uses it.
target_link_libraries(TestKernel PRIVATE z)
