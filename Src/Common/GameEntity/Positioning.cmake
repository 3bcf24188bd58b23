# The scene's positioning-node service: one root of positioning nodes per
# positioning world, reshaped once per frame.
target_sources(GameEntity PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGpnSceneContext.cpp
)
