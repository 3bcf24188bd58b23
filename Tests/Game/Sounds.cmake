# Sounds of levels: the sound component, the placed sound point and the
# sound call.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sounds/BasicSoundGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sounds/SoundComponent.cpp
)
