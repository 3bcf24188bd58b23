# The camera model: matrices, projections and picking rays.
target_sources(Engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oCamera.cpp)
