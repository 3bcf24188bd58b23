# The curve editors: the curve camera and drawing, the edition windows, the
# curve controls, and their Mesa frame.
target_sources(TestUi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/UiCurves.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiCurvesFrame.cpp
)
