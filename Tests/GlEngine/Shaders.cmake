# GLSL variants, the program-binary cache and the built-in programs on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlBuiltinPrograms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Glsl.cpp
)
target_link_libraries(TestGlEngine PRIVATE png)
