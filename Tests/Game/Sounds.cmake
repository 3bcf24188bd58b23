# Sounds of levels: the sound component and the sound call.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Sounds/SoundComponent.cpp
)
