# The occlusion-query render layer lens flares read.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oQueryRenderLayer.cpp
)
# Lens flares: the emission record, the lens layer, the element bases, the
# settings group and the runtime pool.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oLensFlare.cpp
)
