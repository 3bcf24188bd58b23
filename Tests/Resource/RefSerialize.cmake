target_sources(TestResource PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ResourceRefSerialize.cpp)
