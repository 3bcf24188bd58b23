# The node-graph panel of the shader-graph editor: drawing, mouse editing,
# copy and paste as text, graph files.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dGraphPanel.cpp
)
