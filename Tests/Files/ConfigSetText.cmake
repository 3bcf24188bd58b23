target_sources(TestFiles PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FilesConfigSetText.cpp)
