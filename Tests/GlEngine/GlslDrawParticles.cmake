# Particle draws of the GLSL module on Mesa: index widths, rebuild rules, vertex-array reuse and the golden image.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlslDrawParticles.cpp
)
target_link_libraries(TestGlEngine PRIVATE png)
