# Screens from data: element animations, descriptions, styles and the label
# and picture descriptions; the split styles, frames and gauges; buttons,
# scroll bars and scroll panels; element classes.
target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiElementAnimations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiElementDescriptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiDescribedWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiFrameDescs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiControlDescs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiElementClasses.cpp
)
