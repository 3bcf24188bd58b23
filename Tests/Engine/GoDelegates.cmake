target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Pointers/GoDelegates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pointers/GoPtrChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pointers/GoReader.cpp
)
