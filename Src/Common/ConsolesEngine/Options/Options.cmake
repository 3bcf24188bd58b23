target_sources(ConsolesEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameOptionsMenuGs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oOptionsMenuElement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oOptionsMenuElements.cpp
)
