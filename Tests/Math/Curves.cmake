target_sources(TestMath PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CurvesQuantizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurvesVertex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurvesIcosahedron.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurvesRamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurvesControlPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurvesBezier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurvesSmoothing.cpp
)
