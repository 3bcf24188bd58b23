target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/InputTestObject.cpp
)
