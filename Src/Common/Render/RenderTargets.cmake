# Render targets: the colour and depth textures a layer draws into.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oRenderTarget.cpp
)
