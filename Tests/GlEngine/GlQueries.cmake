# Occlusion queries and GPU timers on Mesa.
target_sources(TestGlEngine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GlQueries.cpp)
