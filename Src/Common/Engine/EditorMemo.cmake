# The editor's memo of tree-view states.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEditorMemo.cpp
)
