# The audio module over the own audio runtime: start-up, drivers, groups, the
# mix file, the listener, the step, and sound and music playback.
target_sources(AudioFMod PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oFModModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModPlayback.cpp
)
