# Streamed music and plain sounds placed in levels: the music component and
# object, the sound component, the placed sound point and the sound call.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBasicSoundGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMusicObjects.cpp
)
