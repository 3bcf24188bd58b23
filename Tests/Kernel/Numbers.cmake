target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Math.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Random.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Unit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeUnion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BitField.cpp
)
