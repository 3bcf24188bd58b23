target_sources(TestSimd PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SimdXorshift.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimdLanes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SimdGeneric.cpp)
