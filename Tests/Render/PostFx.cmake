# The post-effect blocs, layers and settings: bloom, deferred omni lights,
# separable and one-pass depth of field, multi-level blur, ambient
# occlusion, indirect light, distortion, colour grading and gamma.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/BloomRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/ColorGradingSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/DeferredLightsRenderLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/DistortRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/Dof2RenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/DofRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/GammaRenderSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/InfiniteBlurRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/SsaoRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/SsgiRenderBloc.cpp
)
