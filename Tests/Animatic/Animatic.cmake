target_sources(TestAnimatic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AnimaticEnvironment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimaticTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimaticGroups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnimaticsPlayer.cpp
)
