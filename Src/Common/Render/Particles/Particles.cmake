# Particle effects: the particle tank, value computes, the emitter, effector and renderer bases,
# the billboard renderer, the shape emitter, the effectors of colour, fade, size, orientation,
# sprite-sheet cell and texture offset (and the legacy ones), the effect with its update steps,
# and the visual-effect bases with their particle and trail kinds.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBillboardParticleRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleBases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleColorEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleEffectorHelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleFadeEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleLegacyEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleOrientEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleSizeEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleSubImageEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleTank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShapeEmitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oValueCompute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVisualEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVisualEffectParticle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVisualEffectTrail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleVolumeEmitters.cpp
)
