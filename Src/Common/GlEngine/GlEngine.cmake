# The OpenGL engine and its render window, the GL 2D render module and the
# debug renderer's GL back end.
target_sources(GlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oGl2dRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlBuiltinPrograms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlImAccumulator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlImRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlMeshBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlRenderTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlStates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlTextureInstall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlsl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlslRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlMeshBufferInstall.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlslDrawParticles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlVertexBind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oGlRenderWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oScreenDevice.cpp
)
