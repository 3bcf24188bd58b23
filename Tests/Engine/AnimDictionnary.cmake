# Animation dictionaries.
target_sources(TestEngine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Objects/AnimDictionnary.cpp)
