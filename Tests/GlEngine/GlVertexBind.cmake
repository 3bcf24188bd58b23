# The vertex bind tables and the GL error texts.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlVertexBind.cpp
)
