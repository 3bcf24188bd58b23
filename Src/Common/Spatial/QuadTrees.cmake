# The quad tree of boxes on the ground plane, under the positioning-node roots
# and the line-of-sight occluder trees, and the typed partitioning trees.
target_sources(Spatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBasicQuadTree2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPartitioningQuadTree.cpp
)
