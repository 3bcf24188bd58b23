# Particle effects: the tank, value computes, the part bases, the holder, the
# billboard renderer and its merger, the shape emitter, the effectors, the
# effect, and the visual-effect bases with their particle and trail kinds.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleTank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ValueCompute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleBases.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleHolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/BillboardParticleRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ShapeEmitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/VolumeEmitters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/LightParticleRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/MeshParticleRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/SubEffectParticleRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/VisualEffect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/VisualEffectTrail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleColorEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleFadeEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleSizeEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleOrientEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleSubImageEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleLegacyEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleEffectorRecords.cpp
)
