target_sources(TestBasis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Achievements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameVariables.cpp
)
