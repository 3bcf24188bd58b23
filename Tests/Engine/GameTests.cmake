# Game tests and their probes.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Calls/GameTests.cpp
)
