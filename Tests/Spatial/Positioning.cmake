# The ground-plane quad tree, positioning nodes and their traversers.
target_sources(TestSpatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Positioning/BasicQuadTree2.cpp
)
