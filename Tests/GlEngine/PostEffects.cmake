# The deferred omni-lights layer, the separable depth of field, the
# multi-level blur and the screen-space blocs on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DeferredOmniLights.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SeparableDof.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultiLevelBlur.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenSpaceBlocs.cpp
)
