# The editor's tree-view memo record.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/App/EditorMemo.cpp
)
