# Render layers, the render pipeline's settings stack and the post-effect layers.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oPostFxRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderLayerTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderPipelineSettings.cpp
)
