target_sources(TestSpatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MeshesEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshesStoredForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshesBuilders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshesProcessing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshesInstances.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshesSimplify.cpp
)
target_include_directories(TestSpatial PRIVATE ${CMAKE_CURRENT_LIST_DIR})
