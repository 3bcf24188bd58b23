# Render passes, the view render layer with its scene-graph parser, and the
# shadow layers with their cache.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oRenderPass.cpp
)
