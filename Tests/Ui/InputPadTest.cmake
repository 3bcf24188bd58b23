target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiInputPadTestWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiInputPadTestFrame.cpp
)
