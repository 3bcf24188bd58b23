# Editor services: document writer, editor controls, undo, the info feed, profile timers and the
# tester interface.
target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDocWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEditorControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInfoFeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oProfileTimer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUndo.cpp
)
