# Light selection and parameters, render passes, the view render layer and
# the shadow layers.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LightsParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShadowLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ViewRenderLayer.cpp
)
# The deferred lights layer.
target_sources(TestRender PRIVATE ${CMAKE_CURRENT_LIST_DIR}/DeferredPbrLightsLayer.cpp)
