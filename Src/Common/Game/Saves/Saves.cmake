# The saves manager and the save envelope.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oSavesManager.cpp
)
