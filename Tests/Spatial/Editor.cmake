# The editor's pick and move accesses, the polyline and height-map adapters
# and the meta aspects.
target_sources(TestSpatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Editor3dAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Line3dAdapters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeightMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorMetaAspects.cpp
)
