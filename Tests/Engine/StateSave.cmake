# The object state save with its stores, entries and apply objects.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MultiStateApply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateSaveTestObjects.cpp
)
