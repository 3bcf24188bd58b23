# Steering behaviours, the angle controller and the velocity-obstacle solver.
target_sources(TestSpatial PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Steering/RVO.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Steering/Steering.cpp
)
