target_sources(TestAudioFMod PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FModEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModEventCategory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModEventInstance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModEventProject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModEventSerialization.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FModPlayback.cpp
)
