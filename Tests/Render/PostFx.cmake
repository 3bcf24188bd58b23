# The post-effect blocs and settings: bloom, colour grading and gamma.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/BloomRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/ColorGradingSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PostFx/GammaRenderSettings.cpp
)
