# Streamed music placed in levels, on the audio module's buffer output.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Audio/MusicObjects.cpp
)
