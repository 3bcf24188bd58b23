target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GoDelegates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoPtrChecks.cpp
)
