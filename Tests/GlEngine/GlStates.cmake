# The GL function table, the state record and the buffer objects, on a headless Mesa context.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlStates.cpp
)
