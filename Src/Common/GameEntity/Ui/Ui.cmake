# Entity widgets on the game UI and the components that drive them.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntGameUi.cpp
)
