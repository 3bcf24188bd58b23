# Lights, the 3D module's per-draw parameters, draw primitives with their
# variant choice and batches, and the deferred light type materials.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/3dRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawPrimitive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Light.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LightTypeMaterial.cpp
)
