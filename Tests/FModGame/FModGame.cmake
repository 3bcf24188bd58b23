target_sources(TestFModGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FModEventGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModGameEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModEventCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModEventCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModEventMixGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModEventPreloadGo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModEventVfx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FirstLevelAmbience.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionsMenuAudioDriver.cpp
)
# The entity component's tests spawn entities of the entity tests' templates.
target_sources(TestFModGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EntityCpntFModEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../GameEntity/EntityTestTypes.cpp
)
