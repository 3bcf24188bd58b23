target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EditorDocWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorUndo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorInfoFeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorProfileTimer.cpp)
