# The editor's pick and move accesses and the polyline adapters.
target_sources(Spatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oPick3dAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMove3dAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLine3dAdapters.cpp
)
# The immediate renderer's and the reflected geometry's headers stay out of
# the mesh sources' unity batch.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/oLine3dAdapters.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
