# The GLSL module's binding, parameter upload, mesh-buffer install and mesh draws on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlMeshBufferInstall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlslBinding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlslDrawMesh.cpp
)
