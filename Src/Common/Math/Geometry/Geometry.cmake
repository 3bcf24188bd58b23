# Bounding volumes, planes and frusta, extent unions, intersection tests, polylines, thick lines and
# arcs, intervals (with the three-state boolean) and rectangles, and the debug renderer interface.
target_sources(Math PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oExtentUnion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oImRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oIntersect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInterval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLine3d.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPlane.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSolidShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oThickLine.cpp
)
