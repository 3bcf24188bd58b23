# The end credits: a scrolling list of credit lines in styled windows.
target_sources(ConsolesEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameCreditsGs.cpp
)
