# The post chain (bloom, colour grading, gamma) on Mesa; it reads the cooked
# default colour table.
target_sources(TestGlEngine PRIVATE ${CMAKE_CURRENT_LIST_DIR}/GlPostChain.cpp)
if(TARGET TarnCookResources)
  add_dependencies(TestGlEngine TarnCookResources)
endif()
