# Objects for the level editor: edition notes and external value sets.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEditionNoteGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oExternalValuesGo.cpp
)
