# Game tests and their probes.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Calls/CombinerGameTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Calls/DelegateGameTests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Calls/GameTests.cpp
)
