target_sources(TestConsolesEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OptionsMenuElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionsMenuFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionsMenuGs.cpp
)
