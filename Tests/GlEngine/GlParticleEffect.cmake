# Particle effects drawn through a view layer on Mesa from the game's
# resources: the default setup's golden frame and merged draws.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlParticleEffect.cpp
)
