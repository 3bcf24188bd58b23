# The skinned walker of TarnResources/ placed by a level and walking on Mesa.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WalkerFrames.cpp)
