# Animatics: animations with their own synchronised cinematic, weighted groups
# of alternates, sets of groups, and the player that draws and cross-fades them.
target_sources(Animatic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oAnimatic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimaticsSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oAnimaticsPlayer.cpp
)
