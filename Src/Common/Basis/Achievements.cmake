# Game variables, achievements and achieved values, and the rich-presence status.
target_sources(Basis PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAchievedValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAchievement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameVariables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRichPresence.cpp
)
