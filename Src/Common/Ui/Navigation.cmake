# Tab order, direction navigation and tooltips across windows.
target_sources(Ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oUIWindowNavigation.cpp)
