# Render targets, views and the render context, without a graphics API.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Module/GfxView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Module/RenderContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pipeline/RenderTarget.cpp
)
