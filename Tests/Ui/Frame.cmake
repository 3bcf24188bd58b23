# The drawn widgets on Mesa against their golden; it reads the cooked skin,
# font and textures.
target_sources(TestUi PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UiDrawingFrame.cpp)
if(TARGET TarnCookResources)
  add_dependencies(TestUi TarnCookResources)
endif()
