# The game scene, its levels and the streamer, the game streams that serve level files, level
# identifiers and links, the table of level files, and the level-merge call of level cooking.
target_sources(Engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGameLevel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGameStreamer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLevelDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLevelId.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLevelMergeCall.cpp
)
