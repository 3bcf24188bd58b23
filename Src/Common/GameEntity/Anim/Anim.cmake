# How entities animate: the animation node bases, the animatics, the player
# with its layer and clip, and root motion.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntAnimNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntAnimPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntAnimatics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oEntityCpntRootMotion.cpp
)
