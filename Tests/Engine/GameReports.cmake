# The game-check report display and its own render window.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Reports/GameReportDisplay.cpp
)
