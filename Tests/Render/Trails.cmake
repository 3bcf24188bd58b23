# Trails: the tank and its ribbon mesh, the trail graphic object, the emitter and effector bases,
# the trail effect, the appearance and motion effectors, the trail particle renderer, the rope
# trail object and the golden trace of a stick emitter along an arc.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailTank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailGraphic3dObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailBases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailArcTrace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailAppearanceEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailMotionEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailParticleRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Trails/RopeTrail3dObject.cpp
)
