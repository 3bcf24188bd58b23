target_sources(TestSpatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShapeList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolidOctahedron.cpp
)
