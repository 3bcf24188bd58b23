target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Numbers/ColorConvert.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Numbers/ColorYuv.cpp)
