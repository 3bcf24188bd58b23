# Lights and their forward selection, the deferred light type materials, the render context, draw primitives
# with their variant choice and batches.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oDrawPrimitive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLightsParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oLightTypeMaterial.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderContext.cpp
)
