# The designers' colour and ramp widgets: the colour pick window, the colour
# control, the ramp widgets, and their Mesa frame.
target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiColourPicker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiColourWidgetsFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiRamps.cpp
)
