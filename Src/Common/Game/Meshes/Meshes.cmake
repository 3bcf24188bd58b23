# Static meshes in levels: the geometry component, its animated form and the
# static mesh object.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptGeometryAnim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oStaticMeshGo.cpp
)
