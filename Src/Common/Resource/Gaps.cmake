target_sources(Resource PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oResourceRefMetaClass.cpp)
