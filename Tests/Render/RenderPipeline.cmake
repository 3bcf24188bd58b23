# Render layers, the render pipeline and its settings stack.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PostFxRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderPipelineSettings.cpp
)
