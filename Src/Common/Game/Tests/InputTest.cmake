# The input test object of the test levels.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oInputTestGo.cpp
)
