# The post-effect blocs, layers and settings: bloom, deferred omni lights,
# separable depth of field, multi-level blur, the screen-space blocs'
# stand-ins (ambient occlusion, global illumination, depth of field,
# distortion), colour grading and gamma.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBloomRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oColorGradingSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDeferredLightsRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDistortRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDof2RenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oDofRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGammaRenderSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oInfiniteBlurRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPostFxBlocLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oScreenSpaceBlocLayers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSsaoRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSsgiRenderBloc.cpp
)
