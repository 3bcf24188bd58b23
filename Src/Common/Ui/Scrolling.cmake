# The scroll bar and the scroll panel.
target_sources(Ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oUIScroll.cpp)
