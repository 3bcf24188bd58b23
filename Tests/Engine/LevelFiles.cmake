# Level identifiers and links, game streams and the level database.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelId.cpp
)
