target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MathBScalar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathBChecksum.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathBUnit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathBUniqueId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathBSharedString.cpp
)
# zlib is the reference the CRC-32 is checked against; only the test uses it.
target_link_libraries(TestKernel PRIVATE z)
