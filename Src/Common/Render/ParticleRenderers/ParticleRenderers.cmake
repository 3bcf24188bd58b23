# Particle renderers that draw particles as meshes, carry effects on them
# or make them cast light, and the particle id index renderers share.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oLightParticleRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMeshParticleRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSubEffectParticleRenderer.cpp
)
