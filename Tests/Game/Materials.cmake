# Material editing in levels: the definition and the edition list object.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Materials/MaterialEditionList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Materials/MaterialDefinitions.cpp
)
