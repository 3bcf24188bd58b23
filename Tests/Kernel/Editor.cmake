target_sources(TestKernel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Editor/EditorDocWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor/EditorControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor/EditorUndo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor/EditorInfoFeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Editor/EditorProfileTimer.cpp)
