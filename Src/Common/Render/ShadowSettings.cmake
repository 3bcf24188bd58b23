# The pipeline setting of the shadow filtering level.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oShadowRenderSettings.cpp
)
