target_sources(TestEngine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Pointers/EngineGoGraph.cpp)
