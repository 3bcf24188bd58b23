# Lights, the 3D module's per-draw parameters, draw primitives with their
# variant choice and batches, and the deferred light type materials.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Module/3dRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Draw/DrawPrimitive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Draw/DrawPrimitiveInserter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/Light.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene/LightTypeMaterial.cpp
)
