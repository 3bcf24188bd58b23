# Trails: the trail tank and its ribbon mesh.
target_sources(Render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/oTrailTank.cpp
)
