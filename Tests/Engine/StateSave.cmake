# The object state save with its stores, entries and apply objects.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Saves/MultiStateApply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Saves/StateSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateSaveTestObjects.cpp
)
