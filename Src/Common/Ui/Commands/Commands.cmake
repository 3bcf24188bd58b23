# Editor commands with their shortcuts, the command bar and its tool bar; the
# value UI handler families' start-up hooks (inert); the performance and
# memory-statistics debug windows and the graph picture.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUICommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUICommandBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIPerformanceWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIValueHandlerHooks.cpp
)
