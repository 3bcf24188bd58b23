target_sources(ConsolesEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oConsolesRootGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEngagementGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameMainMenuGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGamePlayGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oModalSystemMessageGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRunLevelGs.cpp
)
