# The deferred PBR lights layer over a geometry buffer on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DeferredPbrLights.cpp
)
# The query render layer behind a view layer's depth on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QueryRenderLayer.cpp
)
