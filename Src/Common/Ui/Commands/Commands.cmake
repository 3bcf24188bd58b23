# Editor commands with their shortcuts, the command bar and its tool bar.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUICommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUICommandBar.cpp
)
# The value UI handler families' start-up hooks (inert).
target_sources(Ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oUIValueHandlerHooks.cpp)
