# The audio module over the own audio runtime: start-up, drivers, groups, the
# mix file, the listener, the step, and sound and music playback; bank sets,
# event references and instances, event categories and their mix setups.
target_sources(AudioFMod PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oFModEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModEventCategory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModEventInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModEventProject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModPlayback.cpp
)
