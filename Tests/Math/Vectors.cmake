target_sources(TestMath PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Vec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Matrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Quaternion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Noise.cpp)
