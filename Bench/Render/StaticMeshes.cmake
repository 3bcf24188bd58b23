# Static meshes in levels: the geometry components' sliding-UV step beside a
# loop writing the same parameters, and registering and unregistering static
# meshes beside building their nodes and graphic objects directly.
tarn_bench(BenchStaticMeshes SOURCES ${CMAKE_CURRENT_LIST_DIR}/StaticMeshesBench.cpp MODULES Game)
target_include_directories(BenchStaticMeshes PRIVATE ${TARN_ROOT}/Tests)
