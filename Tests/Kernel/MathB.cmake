target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MathBScalar.cpp
)
