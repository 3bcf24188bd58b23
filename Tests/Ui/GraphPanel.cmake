# The node-graph panel: its mouse editing, commands, files and drawing, and
# its Mesa frame over a shipped shader graph.
target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiGraphPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiGraphPanelFrame.cpp
)
