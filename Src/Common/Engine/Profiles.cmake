# Local user profiles and their file in the user's data folder.
target_sources(Engine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/oLocalGameInfo.cpp)
