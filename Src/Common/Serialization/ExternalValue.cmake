target_sources(Serialization PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oExternalValue.cpp)
