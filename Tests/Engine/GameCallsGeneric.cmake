# The generic calls: log, conditional, random and set-master-level.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Calls/GameCalls.cpp
)
