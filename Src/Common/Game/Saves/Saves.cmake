# The saves manager, the save envelope and the saves scene context.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oSavesManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSavesSceneContext.cpp
)
