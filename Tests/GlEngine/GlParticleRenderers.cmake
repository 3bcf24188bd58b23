# Mesh, light and sub-effect particle renderers drawn through the deferred
# path on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlParticleRenderers.cpp
)
