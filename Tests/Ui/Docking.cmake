# Docks, tab strips, floating docks and saved layouts.
target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiDockTabWindows.cpp
)
