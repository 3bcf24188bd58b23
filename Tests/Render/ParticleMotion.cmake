# The particle effectors that move particles, on records in and out, and
# their stored records.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleForceEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleSpeedEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleCollisionEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticlePlacementEffectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleMotionRecords.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Particles/ParticleMotionGizmos.cpp
)
