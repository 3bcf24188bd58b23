# The render pipeline with its render layers, settings stack, post-effect layers, render targets,
# the shadow filtering setting and the occlusion-query layer.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oPostFxRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oQueryRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderLayerTargets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderPipeline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderPipelineSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShadowRenderSettings.cpp
)
