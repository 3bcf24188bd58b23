# The audio module interface, sounds, music and sound instances, and the
# resource of event-bank sources.
target_sources(Audio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAudioBankFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAudioModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSound.cpp
)
