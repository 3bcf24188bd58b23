target_sources(Kernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDocWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEditorControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUndo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInfoFeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oProfileTimer.cpp)
