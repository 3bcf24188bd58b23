# The audio runtime: system, mixer, sounds, groups, DSPs, decoders, the event level
# and the SDL output device.
target_sources(AudioRuntime PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAudioBankCook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAudioDecode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAudioDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAudioDsp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAudioEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAudioMixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAudioSystem.cpp
)
