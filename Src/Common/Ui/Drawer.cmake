# Drawing a desktop's window tree into a view.
target_sources(Ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oUIDrawer.cpp)
