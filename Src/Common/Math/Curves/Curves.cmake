# Curves, ramps, Bezier segments, smoothing, quantizers, vertex formats and primitive meshes.
target_sources(Math PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oBezier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oControlPointCurve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oPrimitiveMesh.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oQuantizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oRamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSmoothing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oVertexFormat.cpp
)
