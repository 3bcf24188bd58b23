# The reciprocal-velocity-obstacle test objects of the test levels.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oRVOTestGo.cpp
)
