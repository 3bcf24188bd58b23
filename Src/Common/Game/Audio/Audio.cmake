# Streamed music placed in levels.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oMusicObjects.cpp
)
