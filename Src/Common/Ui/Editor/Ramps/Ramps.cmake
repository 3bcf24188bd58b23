# The ramp widgets: a strip of keys over [0, 1] shared by the colour ramp
# (gradient, alpha strip, pick window) and the float and 2D-vector ramps
# (graph, spinner editor).
target_sources(Ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oUIColorRamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIRamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oUIValueRamps.cpp
)
