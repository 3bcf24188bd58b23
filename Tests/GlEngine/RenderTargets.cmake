# Render targets and the texture, cube-map and tank installs on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlRenderTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlTextureInstall.cpp
)
