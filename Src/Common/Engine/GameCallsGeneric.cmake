# The generic calls: log, conditional, random and set-master-level.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameCalls.cpp
)
