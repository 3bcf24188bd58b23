# The ground-plane quad trees, positioning nodes and their traversers.
target_sources(TestSpatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/BasicQuadTree2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/GlobalPositioningNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/GpnTraversers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/PartitioningQuadTree.cpp
)
