# The editor's pick and move accesses, the polyline adapters and the
# reflected height map with its adapters, and the position, angle and radius
# meta aspects.
target_sources(Spatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oPick3dAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMove3dAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLine3dAdapters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHeightMap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oHeightMapAdapters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEditorMetaAspects.cpp
)
# The immediate renderer's and the reflected geometry's headers stay out of
# the mesh sources' unity batch.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oLine3dAdapters.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
