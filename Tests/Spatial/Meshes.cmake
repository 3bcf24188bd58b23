target_sources(TestSpatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MeshesEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshesTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriangleMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriangleMeshBuild.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriangleMeshProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriangleMeshRayTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriangleMeshInstances.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuadricSimplify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeshesCorpus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fuzz/MeshesFuzzEntry.cpp
)
target_include_directories(TestSpatial PRIVATE ${CMAKE_CURRENT_LIST_DIR})

# libFuzzer targets of the mesh readers (clang): -DTARN_FUZZ=ON.
if(TARN_FUZZ)
  foreach(kind Text Binary)
    add_executable(FuzzMeshes${kind}
      ${CMAKE_CURRENT_LIST_DIR}/Fuzz/MeshesFuzz${kind}.cpp
      ${CMAKE_CURRENT_LIST_DIR}/Fuzz/MeshesFuzzEntry.cpp
      ${CMAKE_CURRENT_LIST_DIR}/MeshesTestSupport.cpp)
    target_include_directories(FuzzMeshes${kind} PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${TARN_ROOT}/Tests)
    target_compile_options(FuzzMeshes${kind} PRIVATE -fsanitize=fuzzer)
    target_link_options(FuzzMeshes${kind} PRIVATE -fsanitize=fuzzer)
    tarn_link_modules(FuzzMeshes${kind} Spatial Files)
  endforeach()
endif()
