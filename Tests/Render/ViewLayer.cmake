# Light selection and parameters, render passes, the view render layer and
# the shadow layers.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Views/LightsParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Views/ShadowLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Views/ViewRenderLayer.cpp
)
# The deferred lights layer.
target_sources(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Views/DeferredPbrLightsLayer.cpp)
