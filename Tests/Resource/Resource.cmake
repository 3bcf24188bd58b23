target_sources(TestResource PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ResourceArchives.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceCooking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceLibraries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceSamples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceVariants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResourceReflection.cpp)
