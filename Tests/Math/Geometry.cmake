target_sources(TestMath PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GeometryBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeometryPlane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeometryIntersect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeometryExtent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeometryLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GeometryShapes.cpp
)
