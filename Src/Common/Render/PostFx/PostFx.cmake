# The post-effect blocs and settings: bloom, colour grading and gamma.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBloomRenderBloc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oColorGradingSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGammaRenderSettings.cpp
)
