# Scalar maths and physical units.
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oMath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUnit.cpp
)
