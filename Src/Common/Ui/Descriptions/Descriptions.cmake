# Screens from data: element descriptions with their layout in fractions of
# the screen, element animations, element styles and the text style, label
# and picture descriptions; the split styles, the frame and gauge
# descriptions, the button, scroll-bar and scroll-panel descriptions, and the
# element classes (check box, slider, scrollable, multiple choice); the
# previews of the descriptions in the layout editor's view.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/o2dElementAnim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/o2dElementClasses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/o2dElementDesc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/o2dElementPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/o2dElementStyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/o2dLabelDesc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIControlDescs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIFrameDescs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUISplitStyles.cpp
)
