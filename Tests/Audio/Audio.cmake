target_sources(TestAudio PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioBankFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundDesc.cpp
)
