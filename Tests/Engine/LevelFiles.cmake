# Level identifiers and links, game streams, the level database, and
# every test level cut short.
target_sources(TestEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Scene/CookedPaths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/GameStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/LevelCuts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/LevelDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/LevelId.cpp
)
