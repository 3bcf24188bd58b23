target_sources(Localization PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oLocalText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLocalTextCooking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLocalTextCookingContent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLocalSentence.cpp)
