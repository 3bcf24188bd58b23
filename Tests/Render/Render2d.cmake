# The 2D render module base (batching, nine-slice bitmaps, text), font
# layout, sprite animation ranges, item icons and the shared enumerations.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/2dRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MetaItemIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteAnimation.cpp
)
