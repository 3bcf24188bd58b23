# The request tester and the flags tester placed in levels by hand.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDetourTestersGo.cpp
)
