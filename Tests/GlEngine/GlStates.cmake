# The GL function table and the state record, on a headless Mesa context.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlStates.cpp
)
