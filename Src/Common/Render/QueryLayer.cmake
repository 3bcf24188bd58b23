# The occlusion-query render layer lens flares read.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oQueryRenderLayer.cpp
)
