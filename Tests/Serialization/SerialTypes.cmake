target_sources(TestSerialization PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SerialTypes.cpp)
