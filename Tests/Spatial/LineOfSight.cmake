# Line-of-sight occluders, edge meshes and their traversers.
target_sources(TestSpatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LineOfSight.cpp
)
