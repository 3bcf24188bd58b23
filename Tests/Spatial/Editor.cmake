# The editor's pick and move accesses and the polyline adapters.
target_sources(TestSpatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Editor3dAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Line3dAdapters.cpp
)
