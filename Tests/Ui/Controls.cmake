# Buttons, scroll bars and panels, tab order, direction navigation and tooltips.
target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiNavigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiScroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiTooltips.cpp
)
