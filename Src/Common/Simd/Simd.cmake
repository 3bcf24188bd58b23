target_sources(Simd PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGenericSimd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSimdUTestValues.cpp)
