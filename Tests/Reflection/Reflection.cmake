target_sources(TestReflection PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ReflectionSamples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReflectionRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReflectionMembers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReflectionValues.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReflectionCollections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReflectionAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReflectionValueSuppliers.cpp
)
