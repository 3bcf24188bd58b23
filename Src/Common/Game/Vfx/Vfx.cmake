# Composite visual effects in levels: the timeline blocks, scheduled effects
# and their pools, the effect settings and instance objects, the particle
# component and the particle holder object, and the plain-sound element.
target_sources(Game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oParticleObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oScheduledVfx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVfxCineBlocs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVfxObjects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVfxSound.cpp
)
