# The post-effect blocs, layers and settings: bloom, deferred omni lights,
# separable depth of field, multi-level blur, colour grading and gamma.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBloomRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oColorGradingSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDeferredLightsRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDofRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGammaRenderSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInfiniteBlurRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPostFxBlocLayers.cpp
)
