# Cinematics played by entities, and the blocks that belong to them.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDisableShadowCineBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntCinematic.cpp
)
