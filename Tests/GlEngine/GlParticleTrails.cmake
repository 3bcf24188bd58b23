# Trails behind particles and rope trails drawn through a view layer on Mesa
# from the game's resources against their golden frames, and steady frames
# of sparks that allocate nothing.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlParticleTrails.cpp
)
