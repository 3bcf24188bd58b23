target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Hashes/Checksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hashes/HashId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hashes/UniqueId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Hashes/SharedString.cpp
)
# zlib is the reference the CRC-32 is checked against; only the test uses it.
target_link_libraries(TestKernel PRIVATE z)
