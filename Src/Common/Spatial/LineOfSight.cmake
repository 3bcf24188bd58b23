# Line-of-sight occluders: edge meshes placed as segments in a quad tree, and
# the range and ray-cast traversers that query them.
target_sources(Spatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oLineOfSight.cpp
)
