target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Numbers/FloatRange.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Numbers/Math.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Numbers/Random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Numbers/Unit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Containers/NativeUnion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Containers/BitField.cpp
)
