target_sources(TestInput PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/InputModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputKeyActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputPlatform.cpp
)
