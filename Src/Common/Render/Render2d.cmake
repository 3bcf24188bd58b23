# The 2D render module base with its nine-slice bitmaps and text drawing,
# sprite animation ranges, reflected-item icons and the shared render names.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dRenderModule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oMetaItemIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRenderCommon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSpriteAnimation.cpp
)
