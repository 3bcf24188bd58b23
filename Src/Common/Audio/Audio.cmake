# The audio module interface, sounds, music and sound instances, the
# description of how a sound plays, and the resource of event-bank sources.
target_sources(Audio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAudioBankFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAudioModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSoundDesc.cpp
)
