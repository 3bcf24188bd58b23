# Trails: the tank and its ribbon mesh.
target_sources(TestRender PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Trails/TrailTank.cpp
)
