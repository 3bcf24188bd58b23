target_sources(TestLocalization PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LocalizationTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalizationSentences.cpp)
