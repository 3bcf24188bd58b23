target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Runtime/ConsoleAssert.cpp
)
