# Placed simple shapes and the shape lists built of them.
target_sources(Spatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o3dShape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/o3dShapeList.cpp
)
