# The node-graph model under shader graphs and level object graphs.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dGraph.cpp
)
