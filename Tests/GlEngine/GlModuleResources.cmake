# The render module's shared resources and the least texture upload on Mesa.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlModuleResources.cpp
)
