# Scalar maths and physical units, colours, float ranges, and the C library generator behind a hook.
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFloatRange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRandom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUnit.cpp
)
