target_sources(TestLocalization PRIVATE ${CMAKE_CURRENT_LIST_DIR}/LocalizationCookingContent.cpp)
