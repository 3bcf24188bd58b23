# Screens from data: element animations, descriptions, styles and the label
# and picture descriptions.
target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiElementAnimations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiElementDescriptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiDescribedWidgets.cpp
)
