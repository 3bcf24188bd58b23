# The GL 2D render module and the drawer on Mesa: projection, clipping,
# batches, lines, shapes, custom programs and context loss; the frame of 2D
# primitives, the sprite sheet's frames and the shipped font's text
# against their goldens.
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Gl2dRenderModule.cpp
)
target_sources(TestGlEngine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Gl2dSpriteFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Gl2dText.cpp
)
# The sprite frames and text tests read the cooked resources.
if(TARGET TarnCookResources)
  add_dependencies(TestGlEngine TarnCookResources)
endif()
