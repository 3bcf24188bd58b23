# A fountain moved by the particle force, speed, collision and noise
# effectors, drawn on Mesa against its golden frame.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlParticleForces.cpp
)
