# A view render layer drawing a lit scene graph through its pipeline on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ViewRenderLayerScene.cpp
)
