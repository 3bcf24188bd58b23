# Graph path finding: nodes, graphs, profiles, requests, and their level
# objects and components.
target_sources(Detour PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oPathFindingAstar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPathFindingAstarGo.cpp
)
