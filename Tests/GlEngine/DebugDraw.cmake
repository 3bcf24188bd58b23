# The debug renderer's GL back end: batches, culling, counting and draw
# options on Mesa, and a frame of debug shapes and 3D text through a view
# layer's debug pass against its golden.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GlImRenderer.cpp
)
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DebugDrawScene.cpp
)
# The scene's 3D text takes the cooked font.
if(TARGET TarnCookResources)
  add_dependencies(TestGlEngine TarnCookResources)
endif()
