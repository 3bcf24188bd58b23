# The save envelope and the saves manager, on files of a temporary folder.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Saves/SaveFiles.cpp
)
