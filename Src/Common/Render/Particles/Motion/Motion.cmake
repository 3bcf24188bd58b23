# Particle effectors that move particles: forces, speed changes, stop
# planes, constraint zones and physics bounces, pinning, noise and wind.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oParticleCollisionEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleForceEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticlePlacementEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oParticleSpeedEffectors.cpp
)
