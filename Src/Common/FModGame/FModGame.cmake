# Audio in levels: the event level object and component, the event game
# calls and cinematic blocks, the preload object, the category and mix
# objects, the entity event component, the event element of visual effects
# and the options-menu row of the audio output driver.
target_sources(FModGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntFModEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModEventCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModEventCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModEventGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModEventMixGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModEventPreloadGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModOptionsMenuElements.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFModEventVfx.cpp
)
