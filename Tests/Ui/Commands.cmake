# Commands and command bars, the value handler hooks, the performance and
# memory windows.
target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiDescriptionPreviews.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiPerformanceWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiValueHandlerHooks.cpp
)
