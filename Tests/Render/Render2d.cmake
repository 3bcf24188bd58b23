# The 2D render module base (batching, nine-slice bitmaps, text), font
# layout, the 2D drawer, sprite animation ranges and sheets, item icons and the
# shared enumerations.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/2d/2dDrawer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/2d/2dRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/2d/FontFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/2d/FontLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Module/MetaItemIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Module/RenderCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/2d/SpriteAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/2d/SpriteSheet.cpp
)
