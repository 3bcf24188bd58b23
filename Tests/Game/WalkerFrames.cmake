# The skinned walker of TarnResources/ placed by a level and walking on Mesa.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WalkerFrames.cpp)
# The first level of TarnResources/ with its brazier's lens flare on Mesa.
target_sources(TestGame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FirstLevelFrames.cpp)
