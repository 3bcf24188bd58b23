# The game-check reports shown in a render window of their own.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameReportDisplay.cpp
)
