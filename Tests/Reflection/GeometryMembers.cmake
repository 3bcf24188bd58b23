target_sources(TestReflection PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ReflectionGeometryMembers.cpp)
