# Trails: the trail tank and its ribbon mesh, the trail objects that age, feed
# and draw it, the emitter and effector bases with the stick and point emitters,
# the trail effect that drives them, the appearance and motion effectors, the
# particle renderer that leaves a trail behind every particle, and ropes.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oRopeTrail3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailAppearanceEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailBases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailMotionEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailGraphic3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailParticleRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oTrailTank.cpp
)
