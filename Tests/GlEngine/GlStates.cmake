# The GL function table, the state record, the buffer objects and the GL render module, on a headless Mesa context.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlStates.cpp
)
