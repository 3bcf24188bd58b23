target_sources(TestAudioRuntime PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AudioRuntimeMixer.cpp
)
