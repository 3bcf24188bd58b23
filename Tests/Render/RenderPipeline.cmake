# Render layers, the render pipeline and its settings stack.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Pipeline/PostFxRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pipeline/RenderLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pipeline/RenderPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pipeline/RenderPipelineSettings.cpp
)
