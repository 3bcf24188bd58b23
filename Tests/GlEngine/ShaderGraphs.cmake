# Generated shader graphs built and drawn by the GLSL pipeline.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ShaderGraphDraw.cpp
)
