# The save envelope, the saves manager and the saves scene context, on files
# of a temporary folder.
target_sources(TestGame PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Saves/SaveFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Saves/SavesSceneContext.cpp
)
