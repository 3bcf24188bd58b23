# Level identifiers and links, game streams and the level database.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Scene/GameStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/LevelDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/LevelId.cpp
)
