target_sources(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Module/RenderWindow.cpp)
