target_sources(TestUi PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UiDrawer.cpp)
