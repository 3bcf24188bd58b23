# Render passes (with the debug renderer's), the view render layer with its scene-graph parser, the shadow layers with their
# cache and the deferred lights layer.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDeferredPbrLightsLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oImRenderPass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderPass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSceneGraphParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShadowLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oShadowLayerCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oViewRenderLayer.cpp
)
