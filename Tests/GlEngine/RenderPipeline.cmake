# The render pipeline's bloom graph and cube-map faces on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlRenderPipeline.cpp
)
