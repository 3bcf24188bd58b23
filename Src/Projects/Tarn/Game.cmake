target_sources(TarnGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oTarnMain.cpp)
