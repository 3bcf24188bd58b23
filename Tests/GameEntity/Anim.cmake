# How entities animate: player, layer, clip, animatics and root motion.
target_sources(TestGameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Anim/AnimAnimatics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Anim/AnimPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Anim/AnimStoredForms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Anim/AnimTestTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Anim/AnimWalkerFrames.cpp
)
