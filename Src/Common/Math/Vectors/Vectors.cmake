# Vectors, quaternions, matrices, noise and axis freedoms.
target_sources(Math PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oMatrix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oNoise.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oQuaternion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVec.cpp
)
