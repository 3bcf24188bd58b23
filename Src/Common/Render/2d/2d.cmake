# The 2D drawer, the 2D render module base with its nine-slice bitmaps and text drawing, the font
# resource, sprite animation ranges and the sprite sheets that name them.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dDrawer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/o2dRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSpriteAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSpriteSheet.cpp
)
