# What level files carry besides the level: identifiers and links; the game
# streams that serve level files; the table of level files.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLevelDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLevelId.cpp
)
