target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ColorConvert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorYuv.cpp)
