target_sources(TestMath PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MathAVec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathAMatrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathAQuaternion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathANoise.cpp)
