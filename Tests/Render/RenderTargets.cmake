# Render targets, views and the render context, without a graphics API.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GfxView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTarget.cpp
)
