# Sounds of levels: the sound component, the placed sound point and the
# sound call.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBasicSoundGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptSound.cpp
)
