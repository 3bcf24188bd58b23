# Sounds of levels: the sound component and the sound call.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGoCptSound.cpp
)
