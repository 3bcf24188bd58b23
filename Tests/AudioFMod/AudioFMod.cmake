target_sources(TestAudioFMod PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FModModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModPlayback.cpp
)
