# The curve editors: the curve view camera and drawing, the edition window
# with its control-point and float-ramp forms, and the curve controls that
# open them in a dock tab.
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oCurveEditionWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCurveEditionWindowCtrlPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oCurveEditionWindowRamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUICurveCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUICurveDrawer.cpp
)
