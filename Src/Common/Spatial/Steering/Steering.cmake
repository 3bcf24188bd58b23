# Steering behaviours, the angle controller and the velocity-obstacle solver.
target_sources(Spatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oRVO.cpp
  ${CMAKE_CURRENT_LIST_DIR}/oSteering.cpp
)
