# Global positioning nodes, their roots and the traversers that query them.
target_sources(Spatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGlobalPositioningNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlobalPositioningNodeRoot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGpnTraversers.cpp
)
