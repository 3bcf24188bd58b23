target_sources(TestEngine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Calls/InputTester.cpp)
