target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EntityDelegates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntityEnumerations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntityStoredFormsBinary.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NamedEvents.cpp
)
