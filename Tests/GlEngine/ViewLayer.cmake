# A view render layer drawing a lit scene graph and a spot light's shadow map
# through its pipeline on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ViewRenderLayerScene.cpp
)
