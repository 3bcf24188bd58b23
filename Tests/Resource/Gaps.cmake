target_sources(TestResource PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ResourceVariants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceReflection.cpp)
