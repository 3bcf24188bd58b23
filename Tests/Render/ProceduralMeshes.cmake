# Shapes computed at run time and their designer settings.
target_sources(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Meshes/ProceduralMeshes.cpp)
