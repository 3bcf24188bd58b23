# Push buttons, picture buttons and check boxes.
target_sources(Ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oUIButton.cpp)
