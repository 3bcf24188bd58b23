# Streamed music placed in levels, on the audio module's buffer output; the
# sound component, sound points and the sound call on a recording module.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Audio/BasicSoundGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Audio/MusicObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Audio/SoundComponent.cpp
)
